#pragma once
#include <rapidjson/document.h>

#include <string>

// Reads a JSON file of the simulator, found through the engine's search
// paths, into the document. A missing or unreadable file and text that is
// not JSON each log one "[WARNING]:" line and leave the document as it was.
bool loadJsonFile(const std::string& fileName, rapidjson::Document& document);

#pragma once
#include <rapidjson/document.h>

#include <string>

// How a reader reports a file it could not take.
enum class JsonFileMessages {
    // A missing or unreadable file and text that is not JSON each log one
    // line that begins with "[WARNING]:" (the language file).
    Warnings,
    // A missing file is no message; an unreadable file or text that is not
    // JSON logs one plain line (the project file).
    Plain,
};

// Reads a JSON file of the simulator, found through the engine's search
// paths, into the document; a file it cannot take leaves the document as
// it was.
bool loadJsonFile(const std::string& fileName, rapidjson::Document& document,
                  JsonFileMessages messages = JsonFileMessages::Warnings);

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

// The simulator's files are a few lines; a file larger than this is not one.
constexpr long kMaxJsonFileSize = 16L << 20;

// Reads a JSON file of the simulator, found through the engine's search
// paths, into the document; a file it cannot take leaves the document as
// it was. A file larger than kMaxJsonFileSize is refused with a line.
bool loadJsonFile(const std::string& fileName, rapidjson::Document& document,
                  JsonFileMessages messages = JsonFileMessages::Warnings);

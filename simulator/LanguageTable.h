#pragma once
#include <rapidjson/document.h>

#include <string>

// Translations of the simulator's menu titles, from the JSON file "lang":
// one object per interface language, mapping English titles to the
// language's own.
class LanguageTable {
public:
    // Created and loaded on first use, through the search paths as they
    // stand then.
    static LanguageTable* getInstance();

    explicit LanguageTable(std::string fileName = "lang");
    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;

    // Reads the file the first time only; a missing or malformed file logs a
    // "[WARNING]:" line and leaves every title English.
    void load();
    // The key's text in the language, or the key itself when the file has
    // no such language or no text for the key.
    std::string translate(const std::string& language, const std::string& key) const;

    bool isLoaded() const { return _loaded; }
    const std::string& getFileName() const { return _fileName; }

private:
    bool _loaded = false;
    std::string _fileName;
    rapidjson::Document _document;
};

#include "simulator/LanguageTable.h"

#include <utility>

#include "simulator/JsonFile.h"

LanguageTable* LanguageTable::getInstance() {
    static LanguageTable* instance = [] {
        LanguageTable* table = new LanguageTable();
        table->load();
        return table;
    }();
    return instance;
}

LanguageTable::LanguageTable(std::string fileName) : _fileName(std::move(fileName)) {}

void LanguageTable::load() {
    if (_loaded) {
        return;
    }
    _loaded = true;
    loadJsonFile(_fileName, _document);
}

std::string LanguageTable::translate(const std::string& language, const std::string& key) const {
    if (!_document.IsObject()) {
        return key;
    }
    auto entry = _document.FindMember(language.c_str());
    if (entry == _document.MemberEnd() || !entry->value.IsObject()) {
        return key;
    }
    auto text = entry->value.FindMember(key.c_str());
    if (text == entry->value.MemberEnd() || !text->value.IsString()) {
        return key;
    }
    return std::string(text->value.GetString(), text->value.GetStringLength());
}

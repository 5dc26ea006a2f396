// The editor's language data as JSON: a file that is one object (within
// the size bound) replaces the data, and then every string under a key is
// that key's text; any other file leaves no data. Every key without a text
// answers itself.
#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/studio/LocalizationManager.h"
#include "engine/studio/StudioFile.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using durozstudio::JsonLocalizationManager;
using durozstudio::StudioReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string held = [] {
        fuzz::quietEngineLog();
        const uint8_t text[] = R"({"held": "before"})";
        return fuzz::writeFile(fuzz::scratchDirectory() + "held.json", text, sizeof(text) - 1);
    }();
    static const std::string path = fuzz::scratchDirectory() + "language.json";
    auto* manager = JsonLocalizationManager::getInstance();
    if (!manager->initLanguageData(held) || manager->getLocalizationString("held") != "before") {
        fuzz::fail("the data held before is not read");
    }
    const fuzz::FileAroundBound file = fuzz::writeFileAroundBound(path, data, size, StudioReader::kMaxFileBytes);
    const bool taken = manager->initLanguageData(path);

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(file.text.c_str());
    const bool takeable = !file.pastBound && !document.HasParseError() && document.IsObject();
    if (taken != takeable) {
        fuzz::fail(taken ? "a file that is not one object was taken" : "a good file was refused");
    }
    // The last string of every key; keys with none answer themselves.
    std::map<std::string, std::string> texts;
    if (taken) {
        for (const auto& member : document.GetObject()) {
            const std::string key(member.name.GetString(), member.name.GetStringLength());
            texts.emplace(key, key);
        }
        for (const auto& member : document.GetObject()) {
            if (member.value.IsString()) {
                texts[std::string(member.name.GetString(), member.name.GetStringLength())] =
                    std::string(member.value.GetString(), member.value.GetStringLength());
            }
        }
    }
    texts.emplace("held", "held");
    texts.emplace("\x01 absent", "\x01 absent");
    for (const auto& entry : texts) {
        if (manager->getLocalizationString(entry.first) != entry.second) {
            fuzz::fail("the key \"%s\" does not give its text", entry.first.c_str());
        }
    }
    return 0;
}

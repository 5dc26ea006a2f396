// The simulator's language file: read, then every title of every language
// it holds translated, and titles it does not hold given back as they are.
// A file past the size bound holds none.
#include <rapidjson/document.h>

#include <cstdint>
#include <string>

#include "simulator/JsonFile.h"
#include "simulator/LanguageTable.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "lang");
    const fuzz::FileAroundBound file = fuzz::writeFileAroundBound(path, data, size, kMaxJsonFileSize);
    LanguageTable table(path);
    table.load();
    // The languages and titles the bytes hold, as far as they parse.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(file.text.data(), file.text.size());
    if (!document.HasParseError() && document.IsObject()) {
        for (const auto& language : document.GetObject()) {
            const std::string name(language.name.GetString(), language.name.GetStringLength());
            if (!language.value.IsObject()) {
                continue;
            }
            for (const auto& title : language.value.GetObject()) {
                const std::string key(title.name.GetString(), title.name.GetStringLength());
                if (table.translate(name, key) != key && file.pastBound) {
                    fuzz::fail("a file past the size bound was read");
                }
            }
        }
    }
    const std::string absent = "no such title";
    if (file.text.find(absent) == std::string::npos &&
        (table.translate("zh-CN", absent) != absent || table.translate("", absent) != absent)) {
        fuzz::fail("a title the file does not hold is not given back as it is");
    }
    return 0;
}

// A component's attribute file: taken whole or not at all. A file taken
// gives back every value under its key as the kind it holds; one refused
// (not an object of numbers, strings and booleans, or past the size bound)
// keeps the values held before.
#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/studio/Components.h"
#include "engine/studio/StudioFile.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using durozstudio::ComAttribute;
using durozstudio::StudioReader;

namespace {

const char kAbsent[] = "\x01 absent";

// The last value of every key, as the reader keeps them.
std::map<std::string, const rapidjson::Value*> lastValues(const rapidjson::Value& object) {
    std::map<std::string, const rapidjson::Value*> values;
    for (const auto& member : object.GetObject()) {
        values[std::string(member.name.GetString(), member.name.GetStringLength())] = &member.value;
    }
    return values;
}

bool isScalar(const rapidjson::Value& value) { return value.IsBool() || value.IsNumber() || value.IsString(); }

void checkValue(const ComAttribute& attributes, const std::string& key, const rapidjson::Value& value) {
    const char* name = key.c_str();
    if (value.IsString()) {
        if (attributes.getString(key, kAbsent) != std::string(value.GetString(), value.GetStringLength())) {
            fuzz::fail("the string under \"%s\" does not read back", name);
        }
        if (attributes.getInt(key, -7) != -7 || attributes.getBool(key, true) != true) {
            fuzz::fail("the string under \"%s\" reads as another kind", name);
        }
        return;
    }
    if (attributes.getString(key, kAbsent) != kAbsent) {
        fuzz::fail("the value under \"%s\" reads as a string", name);
    }
    if (value.IsBool()) {
        if (attributes.getBool(key, !value.GetBool()) != value.GetBool() || attributes.getInt(key, -7) != -7) {
            fuzz::fail("the boolean under \"%s\" does not read back as one", name);
        }
        return;
    }
    if (value.IsInt() && attributes.getInt(key, 0) != value.GetInt()) {
        fuzz::fail("the integer under \"%s\" reads as %d, not %d", name, attributes.getInt(key), value.GetInt());
    }
    // Any number reads as an integer, however large.
    (void)attributes.getInt(key, 0);
    if (attributes.getFloat(key, 0.0f) != static_cast<float>(value.GetDouble())) {
        fuzz::fail("the number under \"%s\" does not read back", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "attributes.json");
    const fuzz::FileAroundBound file = fuzz::writeFileAroundBound(path, data, size, StudioReader::kMaxFileBytes);
    ComAttribute* attributes = ComAttribute::create();
    attributes->setString("held", "before");
    const bool taken = attributes->parse(path);

    // The same text read on its own: up to its first zero byte, one value.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(file.text.c_str());
    bool takeable = !file.pastBound && !document.HasParseError() && document.IsObject();
    std::map<std::string, const rapidjson::Value*> values;
    if (takeable) {
        values = lastValues(document);
        for (const auto& entry : values) {
            takeable = takeable && isScalar(*entry.second);
        }
    }
    if (taken != takeable) {
        fuzz::fail(taken ? "a file that is not an object of plain values was taken" : "a good file was refused");
    }
    if (taken) {
        for (const auto& entry : values) {
            checkValue(*attributes, entry.first, *entry.second);
        }
    }
    if (!values.count("held") && attributes->getString("held") != "before") {
        fuzz::fail("a value held before the file was lost");
    }
    fuzz::drainAutoreleasePool();
    return 0;
}

#include "simulator/ConfigJsonReader.h"

#include <utility>

#include "engine/base/Log.h"
#include "simulator/JsonFile.h"

namespace {

ConfigJsonReader* instance = nullptr;

// The reader of one kind of value: false for a value of another kind.
bool readUnsigned(const rapidjson::Value& value, int32_t& out) {
    if (!value.IsUint() || value.GetUint() > static_cast<unsigned>(INT32_MAX)) {
        return false;
    }
    out = static_cast<int32_t>(value.GetUint());
    return true;
}

bool readString(const rapidjson::Value& value, std::string& out) {
    if (!value.IsString()) {
        return false;
    }
    out.assign(value.GetString(), value.GetStringLength());
    return true;
}

bool readBool(const rapidjson::Value& value, bool& out) {
    if (!value.IsBool()) {
        return false;
    }
    out = value.GetBool();
    return true;
}

void warnIgnored(const std::string& path, const char* key, const char* kind) {
    duroz2d::log("[WARNING]:%s: \"%s\" is not %s, ignored", path.c_str(), key, kind);
}

// Reads the member when present; a value of the wrong kind is reported.
template <typename T>
bool readMember(const std::string& path, const rapidjson::Value& object, const char* key, T& out,
                bool (*reader)(const rapidjson::Value&, T&), const char* kind) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) {
        return false;
    }
    if (!reader(found->value, out)) {
        warnIgnored(path, key, kind);
        return false;
    }
    return true;
}

const char* const kUnsigned = "an unsigned integer";

}  // namespace

ConfigJsonReader* ConfigJsonReader::getInstance() {
    if (!instance) {
        instance = new ConfigJsonReader();
        instance->loadConfigJson("");
    }
    return instance;
}

void ConfigJsonReader::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void ConfigJsonReader::setConsolePort(int port) {
    if (port > 0) {
        _consolePort = port;
    }
}

void ConfigJsonReader::setUploadPort(int port) {
    if (port > 0) {
        _uploadPort = port;
    }
}

void ConfigJsonReader::setDebugPort(int port) {
    if (port > 0) {
        _debugPort = port;
    }
}

SimulatorScreenSize ConfigJsonReader::getScreenSize(int index) const {
    if (index < 0 || index >= getScreenSizeCount()) {
        return {};
    }
    return _screenSizes[static_cast<size_t>(index)];
}

void ConfigJsonReader::loadConfigJson(const std::string& path) {
    const std::string fileName = path.empty() ? std::string("config.json") : path;
    rapidjson::Document document;
    if (!loadJsonFile(fileName, document, JsonFileMessages::Plain)) {
        return;
    }
    if (!document.IsObject()) {
        duroz2d::log("[WARNING]:%s is not a JSON object, ignored", fileName.c_str());
        return;
    }
    _document.Swap(document);
    auto config = _document.FindMember("init_cfg");
    if (config != _document.MemberEnd()) {
        if (config->value.IsObject()) {
            readInitConfig(fileName, config->value);
        } else {
            warnIgnored(fileName, "init_cfg", "an object");
        }
    }
    auto sizes = _document.FindMember("simulator_screen_size");
    if (sizes != _document.MemberEnd()) {
        if (sizes->value.IsArray()) {
            readScreenSizes(fileName, sizes->value);
        } else {
            warnIgnored(fileName, "simulator_screen_size", "an array");
        }
    }
}

void ConfigJsonReader::readInitConfig(const std::string& path, const rapidjson::Value& config) {
    if (config.HasMember("width") && config.HasMember("height")) {
        int32_t width = 0;
        int32_t height = 0;
        const bool hasWidth = readMember(path, config, "width", width, readUnsigned, kUnsigned);
        const bool hasHeight = readMember(path, config, "height", height, readUnsigned, kUnsigned);
        if (hasWidth && hasHeight) {
            if (height > width) {
                std::swap(width, height);
            }
            _initViewSize = duroz2d::Size(static_cast<float>(width), static_cast<float>(height));
        }
    }
    readMember(path, config, "name", _name, readString, "a string");
    readMember(path, config, "isLandscape", _isLandscape, readBool, "a boolean");
    readMember(path, config, "entry", _entryFile, readString, "a string");
    int32_t port = 0;
    if (readMember(path, config, "consolePort", port, readUnsigned, kUnsigned)) {
        setConsolePort(port);
    }
    if (readMember(path, config, "debugPort", port, readUnsigned, kUnsigned)) {
        setDebugPort(port);
    }
    if (readMember(path, config, "uploadPort", port, readUnsigned, kUnsigned)) {
        setUploadPort(port);
    }
    readMember(path, config, "isWindowTop", _isWindowTop, readBool, "a boolean");
    readMember(path, config, "script_key", _scriptCipher.key, readString, "a string");
    readMember(path, config, "script_sign", _scriptCipher.sign, readString, "a string");
}

void ConfigJsonReader::readScreenSizes(const std::string& path, const rapidjson::Value& sizes) {
    for (const rapidjson::Value& element : sizes.GetArray()) {
        SimulatorScreenSize size;
        if (!element.IsObject() || !element.HasMember("title") || !element.HasMember("width") ||
            !element.HasMember("height")) {
            continue;
        }
        if (readMember(path, element, "title", size.title, readString, "a string") &&
            readMember(path, element, "width", size.width, readUnsigned, kUnsigned) &&
            readMember(path, element, "height", size.height, readUnsigned, kUnsigned)) {
            _screenSizes.push_back(std::move(size));
        }
    }
}

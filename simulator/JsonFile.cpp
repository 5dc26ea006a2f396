#include "simulator/JsonFile.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

bool loadJsonFile(const std::string& fileName, rapidjson::Document& document, JsonFileMessages messages) {
    const bool warnings = messages == JsonFileMessages::Warnings;
    const char* prefix = warnings ? "[WARNING]:" : "";
    duroz2d::FileUtils* files = duroz2d::FileUtils::getInstance();
    if (!files->isFileExist(fileName)) {
        if (warnings) {
            duroz2d::log("[WARNING]:not find %s", fileName.c_str());
        }
        return false;
    }
    if (files->getFileSize(fileName) > kMaxJsonFileSize) {
        duroz2d::log("%sjson file %s is larger than %ld bytes, ignored", prefix, fileName.c_str(), kMaxJsonFileSize);
        return false;
    }
    const std::string text = files->getStringFromFile(files->fullPathForFilename(fileName));
    if (text.empty()) {
        duroz2d::log("%sread json file %s failed because of %d", prefix, fileName.c_str(),
                     static_cast<int>(rapidjson::kParseErrorDocumentEmpty));
        return false;
    }
    rapidjson::Document parsed;
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    parsed.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (parsed.HasParseError()) {
        duroz2d::log("%sread json file %s failed because of %d", prefix, fileName.c_str(),
                     static_cast<int>(parsed.GetParseError()));
        return false;
    }
    document.Swap(parsed);
    return true;
}

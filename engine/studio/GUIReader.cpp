#include "engine/studio/GUIReader.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/studio/CSLoader.h"
#include "engine/studio/GUIActions.h"
#include "engine/studio/ObjectFactory.h"
#include "engine/studio/StudioFile.h"
#include "engine/ui/Widget.h"

using duroz2d::Node;
using duroz2d::ObjectFactory;
using duroz2d::ui::Widget;

namespace durozstudio {

namespace {

GUIReader* g_guiReader = nullptr;

duroz2d::Ref* makeWidget() { return Widget::create(); }

const rapidjson::Value& emptyObject() {
    static const rapidjson::Value value(rapidjson::kObjectType);
    return value;
}

}  // namespace

GUIReader* GUIReader::getInstance() {
    if (!g_guiReader) {
        g_guiReader = new GUIReader();
    }
    return g_guiReader;
}

void GUIReader::destroyInstance() { DUROZ_SAFE_RELEASE_NULL(g_guiReader); }

GUIReader::GUIReader() { ObjectFactory::getInstance()->registerType(ObjectFactory::TInfo("Widget", &makeWidget)); }

GUIReader::~GUIReader() = default;

int GUIReader::getVersionInteger(const char* str) {
    if (!str) {
        return 0;
    }
    std::string text(str);
    int weights[] = {1000, 100, 10, 1};
    int version = 0;
    size_t start = 0;
    for (int part = 0; part < 4 && start <= text.size(); ++part) {
        size_t dot = text.find('.', start);
        version += std::atoi(text.substr(start, dot - start).c_str()) * weights[part];
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return version;
}

Widget* GUIReader::widgetFromBinaryFile(const char* fileName) {
    duroz2d::log("GUIReader: %s: the editor's binary export is not read", fileName ? fileName : "");
    return nullptr;
}

Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    std::string file = fileName ? fileName : "";
    StudioReader reader("GUIReader", file);
    rapidjson::Document document;
    if (!reader.load(document)) {
        return nullptr;
    }
    _filePath = file.substr(0, file.find_last_of('/') + 1);
    const rapidjson::Value* root = nullptr;
    if (!reader.object(document, "widget", root)) {
        return nullptr;
    }
    if (!root) {
        reader.fail("widget", "is missing");
        return nullptr;
    }
    SceneBuild build;
    build.make = [&reader](const std::string& className, const rapidjson::Value&) -> Node* {
        duroz2d::Ref* made = ObjectFactory::getInstance()->createObject(className);
        auto* widget = dynamic_cast<Widget*>(made);
        if (!widget) {
            // A custom reader that made no widget: the widget and its children are left out.
            duroz2d::log("GUIReader: %s: class \"%s\" made no widget: it is left out with its children",
                         reader.file().c_str(), className.c_str());
            return nullptr;
        }
        return widget;
    };
    build.made = [this, &reader](Node* node, const std::string& className, const rapidjson::Value& d) {
        auto object = _mapObject.find(className);
        auto callback = _mapParseSelector.find(className);
        if (object == _mapObject.end() || callback == _mapParseSelector.end() || !object->second ||
            !callback->second) {
            return;
        }
        const rapidjson::Value* options = nullptr;
        if (!reader.object(d, "options", options)) {
            return;
        }
        // Copies: the callback may register readers and change the maps.
        duroz2d::Ref* target = object->second;
        SEL_ParseEvent parse = callback->second;
        (target->*parse)(className, node, options ? *options : emptyObject());
    };
    reader.enter("widget");
    Node* tree = buildNodeTree(reader, *root, build);
    reader.leave();
    if (!tree || !readGUIActions(reader, document, tree)) {
        return nullptr;
    }
    duroz2d::CSLoader::getInstance()->bindWidgetCallbacks(tree, file);
    return static_cast<Widget*>(tree);
}

}  // namespace durozstudio

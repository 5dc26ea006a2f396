#include "engine/studio/CSLoader.h"

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/StudioFile.h"
#include "engine/studio/WidgetCallBackHandlerProtocol.h"
#include "engine/ui/Widget.h"

namespace duroz2d {

namespace {

CSLoader* g_loader = nullptr;

bool isBinaryExport(const std::string& filename) {
    return filename.size() >= 4 && filename.compare(filename.size() - 4, 4, ".csb") == 0;
}

}  // namespace

CSLoader* CSLoader::getInstance() {
    if (!g_loader) {
        g_loader = new CSLoader();
        g_loader->init();
    }
    return g_loader;
}

void CSLoader::destroyInstance() {
    delete g_loader;
    g_loader = nullptr;
}

void CSLoader::init() {
    _recordJsonPath = true;
    _jsonPath.clear();
}

Node* CSLoader::createNode(const std::string& filename) { return getInstance()->load(filename, nullptr, nullptr); }

Node* CSLoader::createNode(const std::string& filename, const NodeLoadCallback& callback) {
    return getInstance()->load(filename, nullptr, callback);
}

Node* CSLoader::createNodeWithVisibleSize(const std::string& filename) {
    return createNodeWithVisibleSize(filename, nullptr);
}

Node* CSLoader::createNodeWithVisibleSize(const std::string& filename, const NodeLoadCallback& callback) {
    Node* node = createNode(filename, callback);
    if (node) {
        node->setContentSize(Director::getInstance()->getVisibleSize());
    }
    return node;
}

durozstudio::timeline::ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
    return durozstudio::timeline::ActionTimelineCache::getInstance()->createActionFromJson(filename);
}

Node* CSLoader::createNodeFromJson(const std::string& filename) { return load(filename, nullptr, nullptr); }

Node* CSLoader::createNodeWithFlatBuffersFile(const std::string& filename) {
    log("CSLoader: %s: the editor's binary export is not read", filename.c_str());
    return nullptr;
}

Node* CSLoader::createNodeWithFlatBuffersForSimulator(const std::string& filename) {
    return createNodeWithFlatBuffersFile(filename);
}

Node* CSLoader::loadNodeWithFile(const std::string& fileName) { return load(fileName, nullptr, nullptr); }

Node* CSLoader::loadNodeWithContent(const std::string& content) {
    static const std::string kName = "(content)";
    return load(kName, &content, nullptr);
}

bool CSLoader::bindCallback(const std::string& callbackName, const std::string& callbackType, ui::Widget* sender,
                            Node* handler) {
    if (!sender || !handler || callbackName.empty()) {
        return false;
    }
    auto* holder = dynamic_cast<durozstudio::WidgetCallBackHandlerProtocol*>(handler);
    auto scripted = [&]() -> ScriptEngineProtocol::NamedCallback {
        ScriptEngineProtocol* script = ScriptEngineManager::getInstance()->getScriptEngine();
        return script ? script->locateNamedCallback(handler, callbackName, sender) : nullptr;
    };
    if (callbackType == "Touch") {
        ui::Widget::ccWidgetTouchCallback callback = holder ? holder->onLocateTouchCallback(callbackName) : nullptr;
        if (!callback) {
            if (auto named = scripted()) {
                callback = [named](Ref* s, ui::Widget::TouchEventType type) { named(s, static_cast<int>(type)); };
            }
        }
        return callback && (sender->addTouchEventListener(callback), true);
    }
    if (callbackType == "Click") {
        ui::Widget::ccWidgetClickCallback callback = holder ? holder->onLocateClickCallback(callbackName) : nullptr;
        if (!callback) {
            if (auto named = scripted()) {
                callback = [named](Ref* s) { named(s, -1); };
            }
        }
        return callback && (sender->addClickEventListener(callback), true);
    }
    if (callbackType == "Event") {
        ui::Widget::ccWidgetEventCallback callback = holder ? holder->onLocateEventCallback(callbackName) : nullptr;
        if (!callback) {
            callback = scripted();
        }
        return callback && (sender->addCCSEventListener(callback), true);
    }
    log("CSLoader::bindCallback: \"%s\" is no callback type (Touch, Click or Event) for \"%s\"",
        callbackType.c_str(), callbackName.c_str());
    return false;
}

void CSLoader::bindWidgetCallbacks(Node* root, const std::string& file) {
    if (!root) {
        return;
    }
    auto* widget = dynamic_cast<ui::Widget*>(root);
    if (widget && !widget->getCallbackName().empty()) {
        Node* holder = widget->getParent();
        while (holder && !bindCallback(widget->getCallbackName(), widget->getCallbackType(), widget, holder)) {
            holder = holder->getParent();
        }
        if (!holder) {
            log("%s: no node above widget \"%s\" holds its callback \"%s\"", file.c_str(), widget->getName().c_str(),
                widget->getCallbackName().c_str());
        }
    }
    for (Node* child : root->getChildren()) {
        bindWidgetCallbacks(child, file);
    }
}

Node* CSLoader::load(const std::string& filename, const std::string* content, const NodeLoadCallback& callback) {
    if (!content && isBinaryExport(filename)) {
        return createNodeWithFlatBuffersFile(filename);
    }
    durozstudio::StudioReader reader("CSLoader", filename);
    durozstudio::SceneBuild build;
    if (callback) {
        build.made = [&callback](Node* node, const std::string&, const rapidjson::Value&) { callback(node); };
    }
    Node* node = durozstudio::readSceneFile(reader, content, build);
    bindWidgetCallbacks(node, filename);
    if (node && _recordJsonPath && !content) {
        _jsonPath = filename.substr(0, filename.find_last_of('/') + 1);
    }
    return node;
}

}  // namespace duroz2d

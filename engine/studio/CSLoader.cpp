#include "engine/studio/CSLoader.h"

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/StudioFile.h"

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
    return false;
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
    if (node && _recordJsonPath && !content) {
        _jsonPath = filename.substr(0, filename.find_last_of('/') + 1);
    }
    return node;
}

}  // namespace duroz2d

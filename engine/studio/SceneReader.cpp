#include "engine/studio/SceneReader.h"

#include "engine/studio/CSLoader.h"

namespace durozstudio {

namespace {
SceneReader* g_reader = nullptr;
}

SceneReader* SceneReader::getInstance() {
    if (!g_reader) {
        g_reader = new SceneReader();
    }
    return g_reader;
}

void SceneReader::destroyInstance() {
    delete g_reader;
    g_reader = nullptr;
}

const char* SceneReader::sceneReaderVersion() { return "1.0.0.0"; }

SceneReader::~SceneReader() { DUROZ_SAFE_RELEASE(_node); }

duroz2d::Node* SceneReader::createNodeWithSceneFile(const std::string& fileName, AttachComponentType attachComponent) {
    _attachComponentType = attachComponent;
    duroz2d::Node* node = duroz2d::CSLoader::getInstance()->createNodeFromJson(fileName);
    DUROZ_SAFE_RETAIN(node);
    DUROZ_SAFE_RELEASE(_node);
    _node = node;
    return node;
}

duroz2d::Node* SceneReader::getNodeByTag(int nTag) { return _node ? nodeByTag(_node, nTag) : nullptr; }

duroz2d::Node* SceneReader::nodeByTag(duroz2d::Node* parent, int tag) {
    if (parent->getTag() == tag) {
        return parent;
    }
    for (duroz2d::Node* child : parent->getChildren()) {
        if (duroz2d::Node* found = nodeByTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace durozstudio

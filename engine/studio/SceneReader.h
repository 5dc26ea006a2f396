#pragma once
#include <functional>
#include <string>

#include "engine/2d/Node.h"

namespace durozstudio {

// Reads scene files (the scene loader's form) and keeps the last tree it
// built, whose nodes getNodeByTag finds.
class SceneReader {
public:
    enum class AttachComponentType { ENTITY_NODE, RENDER_NODE, DEFAULT = ENTITY_NODE };

    static SceneReader* getInstance();
    static void destroyInstance();
    static const char* sceneReaderVersion();

    SceneReader() = default;
    ~SceneReader();

    duroz2d::Node* createNodeWithSceneFile(const std::string& fileName,
                                           AttachComponentType attachComponent = AttachComponentType::ENTITY_NODE);
    AttachComponentType getAttachComponentType() const { return _attachComponentType; }
    // The first node of the last tree, in file order, with the tag.
    duroz2d::Node* getNodeByTag(int nTag);
    // Called with each node made and its description; the scene form
    // carries no component descriptions, so it is never called here.
    void setTarget(const std::function<void(duroz2d::Ref* obj, void* doc)>& selector) { _fnSelector = selector; }

private:
    duroz2d::Node* nodeByTag(duroz2d::Node* parent, int tag);

    duroz2d::Node* _node = nullptr;  // retained
    AttachComponentType _attachComponentType = AttachComponentType::ENTITY_NODE;
    std::function<void(duroz2d::Ref* obj, void* doc)> _fnSelector;
};

}  // namespace durozstudio

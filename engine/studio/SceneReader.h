#pragma once
#include <functional>
#include <string>

#include <rapidjson/document.h>

#include "engine/2d/Node.h"

namespace durozstudio {

class StudioReader;

// Reads scene files (the scene loader's form) with the components their
// nodes carry, and keeps the last tree it built, whose nodes getNodeByTag
// finds. Components attach to the node that lists them (ENTITY_NODE) or to
// the node its render component carries (RENDER_NODE, where it has one).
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
    // Called with each node made, once its components are attached, and
    // the rapidjson value that describes it.
    void setTarget(const std::function<void(duroz2d::Ref* obj, void* doc)>& selector) { _fnSelector = selector; }

private:
    // The node's "components"; false after the reader's logged line.
    bool attachComponents(StudioReader& reader, duroz2d::Node* node, const rapidjson::Value& description);
    duroz2d::Node* nodeByTag(duroz2d::Node* parent, int tag);

    duroz2d::Node* _node = nullptr;  // retained
    AttachComponentType _attachComponentType = AttachComponentType::ENTITY_NODE;
    std::function<void(duroz2d::Ref* obj, void* doc)> _fnSelector;
};

}  // namespace durozstudio

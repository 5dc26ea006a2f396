#include "engine/studio/BatchNode.h"

#include "engine/studio/Armature.h"

namespace durozstudio {

BatchNode* BatchNode::create() { return initAndAutorelease(new BatchNode()); }

void BatchNode::addChild(duroz2d::Node* child, int localZOrder, int tag) {
    Node::addChild(child, localZOrder, tag);
    if (auto* armature = dynamic_cast<Armature*>(child); armature && armature->getParent() == this) {
        armature->setBatchNode(this);
    }
}

void BatchNode::addChild(duroz2d::Node* child, int localZOrder, const std::string& name) {
    Node::addChild(child, localZOrder, name);
    if (auto* armature = dynamic_cast<Armature*>(child); armature && armature->getParent() == this) {
        armature->setBatchNode(this);
    }
}

void BatchNode::removeChild(duroz2d::Node* child, bool cleanup) {
    if (auto* armature = dynamic_cast<Armature*>(child); armature && armature->getParent() == this) {
        armature->setBatchNode(nullptr);
    }
    Node::removeChild(child, cleanup);
}

}  // namespace durozstudio

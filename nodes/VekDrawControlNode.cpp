#include "nodes/VekDrawControlNode.h"

#include "engine/renderer/Renderer.h"

namespace duroz2d {
namespace brinmar {

VekDrawControlNode* VekDrawControlNode::create(bool depthTest) {
    return initAndAutorelease(new VekDrawControlNode(),
                              [depthTest](VekDrawControlNode* n) { return n->initWithDepthTest(depthTest); });
}

bool VekDrawControlNode::initWithDepthTest(bool depthTest) {
    if (!Node::init()) {
        return false;
    }
    _depthTest = depthTest;
    if (depthTest) {
        _depthOn = std::make_unique<CustomCommand>();
        _depthOff = std::make_unique<CustomCommand>();
    }
    return true;
}

void VekDrawControlNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderer || !isVisible() || getChildrenCount() == 0) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    _groupCommand.init(getGlobalZOrder());
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());
    if (_depthTest && _depthOn && _depthOff) {
        _depthOn->init(-0.01f);
        _depthOn->func = [renderer]() { renderer->setDepthTest(true); };
        renderer->addCommand(_depthOn.get());
        _depthOff->init(0.01f);
        _depthOff->func = [renderer]() { renderer->setDepthTest(false); };
        renderer->addCommand(_depthOff.get());
    }
    sortAllChildren();
    const Vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->visit(renderer, _modelViewTransform, parentFlags);
    }
    renderer->popGroup();
}

}  // namespace brinmar
}  // namespace duroz2d

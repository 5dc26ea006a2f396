#include "engine/2d/ProtectedNode.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace duroz2d {

ProtectedNode* ProtectedNode::create() { return initAndAutorelease(new ProtectedNode()); }

ProtectedNode::~ProtectedNode() {
    for (Node* child : _protectedChildren) {
        child->setParent(nullptr);
    }
}

void ProtectedNode::addProtectedChild(Node* child) {
    addProtectedChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : INVALID_TAG);
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    addProtectedChild(child, localZOrder, child ? child->getTag() : INVALID_TAG);
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("ProtectedNode::addProtectedChild: child must be non-null");
        return;
    }
    if (child->getParent()) {
        log("ProtectedNode::addProtectedChild: child already added. It can't be added again");
        return;
    }
    for (const Node* node = this; node; node = node->getParent()) {
        if (node == child) {
            log("ProtectedNode::addProtectedChild: a node cannot be added below itself");
            return;
        }
    }
    _reorderProtectedChildDirty = true;
    _protectedChildren.pushBack(child);
    child->_setLocalZOrder(localZOrder);
    child->setTag(tag);
    child->setParent(this);
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
    if (_cascadeColorEnabled) {
        child->updateDisplayedColor(_displayedColor);
    }
    if (_cascadeOpacityEnabled) {
        child->updateDisplayedOpacity(_displayedOpacity);
    }
}

Node* ProtectedNode::getProtectedChildByTag(int tag) {
    for (Node* child : _protectedChildren) {
        if (child->getTag() == tag) {
            return child;
        }
    }
    return nullptr;
}

void ProtectedNode::detachProtectedChild(Node* child, bool cleanup) {
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    _protectedChildren.eraseObject(child);
    child->release();
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    if (child && _protectedChildren.contains(child)) {
        detachProtectedChild(child, cleanup);
    }
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    Node* child = getProtectedChildByTag(tag);
    if (!child) {
        log("ProtectedNode::removeProtectedChildByTag(tag = %d): child not found", tag);
        return;
    }
    removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    while (!_protectedChildren.empty()) {
        detachProtectedChild(_protectedChildren.back(), cleanup);
    }
}

void ProtectedNode::removeChild(Node* child, bool cleanup) {
    if (child && _protectedChildren.contains(child)) {
        detachProtectedChild(child, cleanup);
        return;
    }
    Node::removeChild(child, cleanup);
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (!child) {
        log("ProtectedNode::reorderProtectedChild: child must be non-null");
        return;
    }
    if (!_protectedChildren.contains(child)) {
        return;
    }
    // Last among its equals: it moves to the end before the stable sort.
    child->retain();
    _protectedChildren.eraseObject(child);
    _protectedChildren.pushBack(child);
    child->release();
    child->_setLocalZOrder(localZOrder);
    _reorderProtectedChildDirty = true;
}

void ProtectedNode::sortAllProtectedChildren() {
    if (!_reorderProtectedChildDirty) {
        return;
    }
    std::stable_sort(_protectedChildren.begin(), _protectedChildren.end(),
                     [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    _reorderProtectedChildDirty = false;
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    sortAllProtectedChildren();
    // Each child held while it is visited: a draw may change the lists.
    const auto visitOne = [&](Node* child) {
        child->retain();
        child->visit(renderer, _modelViewTransform, parentFlags);
        child->release();
    };
    ssize_t i = 0;
    ssize_t j = 0;
    for (; i < _children.size() && _children.at(i)->getLocalZOrder() < 0; ++i) {
        visitOne(_children.at(i));
    }
    for (; j < _protectedChildren.size() && _protectedChildren.at(j)->getLocalZOrder() < 0; ++j) {
        visitOne(_protectedChildren.at(j));
    }
    draw(renderer, _modelViewTransform, parentFlags);
    for (; j < _protectedChildren.size(); ++j) {
        visitOne(_protectedChildren.at(j));
    }
    for (; i < _children.size(); ++i) {
        visitOne(_children.at(i));
    }
}

void ProtectedNode::onEnter() {
    Node::onEnter();
    for (ssize_t i = 0; i < _protectedChildren.size(); ++i) {
        _protectedChildren.at(i)->onEnter();
    }
}

void ProtectedNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (ssize_t i = 0; i < _protectedChildren.size(); ++i) {
        _protectedChildren.at(i)->onEnterTransitionDidFinish();
    }
}

void ProtectedNode::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    for (ssize_t i = 0; i < _protectedChildren.size(); ++i) {
        _protectedChildren.at(i)->onExitTransitionDidStart();
    }
}

void ProtectedNode::onExit() {
    Node::onExit();
    for (ssize_t i = 0; i < _protectedChildren.size(); ++i) {
        _protectedChildren.at(i)->onExit();
    }
}

void ProtectedNode::cleanup() {
    Node::cleanup();
    for (ssize_t i = 0; i < _protectedChildren.size(); ++i) {
        _protectedChildren.at(i)->cleanup();
    }
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (_cascadeColorEnabled) {
        for (Node* child : _protectedChildren) {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

void ProtectedNode::updateDisplayedOpacity(GLubyte parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (_cascadeOpacityEnabled) {
        for (Node* child : _protectedChildren) {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void ProtectedNode::disableCascadeColor() {
    for (Node* child : _children) {
        child->updateDisplayedColor(Color3B::WHITE);
    }
    for (Node* child : _protectedChildren) {
        child->updateDisplayedColor(Color3B::WHITE);
    }
}

void ProtectedNode::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    for (Node* child : _children) {
        child->updateDisplayedOpacity(255);
    }
    for (Node* child : _protectedChildren) {
        child->updateDisplayedOpacity(255);
    }
}

void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (applyChildren) {
        for (Node* child : _protectedChildren) {
            child->setCameraMask(mask, applyChildren);
        }
    }
}

}  // namespace duroz2d

#include "engine/2d/Node.h"

#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"

namespace duroz2d {

Node* Node::create() { return initAndAutorelease(new Node()); }

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : _children) {
        child->_parent = nullptr;
    }
}

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: child must be non-null");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: child already added. It can't be added again");
        return;
    }
    _children.pushBack(child);
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    child->_parent = this;
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && _children.contains(child)) {
        detachChild(child, cleanup);
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // Held across the exit steps: a script handler may drop the last other reference.
    child->retain();
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->_parent = nullptr;
    _children.eraseObject(child);
    child->release();
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) {
        detachChild(_children.back(), cleanup);
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

// Over a copy: the children's handlers may change the tree.
void Node::forEachChild(void (Node::*step)()) {
    Vector<Node*> children(_children);
    for (Node* child : children) {
        (child->*step)();
    }
}

void Node::onEnter() {
    _isTransitionFinished = false;
    forEachChild(&Node::onEnter);
    _running = true;
    sendNodeEvent(kNodeOnEnter);
}

void Node::onEnterTransitionDidFinish() {
    _isTransitionFinished = true;
    forEachChild(&Node::onEnterTransitionDidFinish);
    sendNodeEvent(kNodeOnEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    forEachChild(&Node::onExitTransitionDidStart);
    sendNodeEvent(kNodeOnExitTransitionDidStart);
}

void Node::onExit() {
    _running = false;
    forEachChild(&Node::onExit);
    sendNodeEvent(kNodeOnExit);
}

void Node::cleanup() {
    sendNodeEvent(kNodeOnCleanup);
    forEachChild(&Node::cleanup);
}

int Node::sendScriptEvent(int32_t kind, void* data) {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine || _luaID == 0) {
        return 0;
    }
    ScriptEvent event(kind, data);
    return engine->dispatchScriptEvent(&event);
}

void Node::sendNodeEvent(int action) {
    int32_t nodeAction = action;
    BasicScriptData data(this, &nodeAction);
    sendScriptEvent(kNodeEvent, &data);
}

}  // namespace duroz2d

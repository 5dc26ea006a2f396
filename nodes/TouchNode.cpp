#include "nodes/TouchNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/Touch.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {
namespace brinmar {

namespace {

bool inTable(int id) { return id >= 0 && id < TouchNode::kMaxTouches; }

uint32_t touchBit(int id) { return 1u << (static_cast<unsigned>(id) % 32u); }

EventDispatcher* directorDispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

TouchNode* TouchNode::create(int priority, bool boundsCheck) {
    return initAndAutorelease(new TouchNode(), [priority, boundsCheck](TouchNode* node) {
        return node->initTouchNode(priority, boundsCheck);
    });
}

TouchNode::~TouchNode() {
    unregisterScriptTouchHandler();
    // A root made to listen by a script and never entered would leave its
    // listener calling a dead node.
    if (_touchListener && _registered && !_parentTouchNode) {
        directorDispatcher()->removeEventListener(_touchListener);
    }
    _childTouchNodes.clear();
}

bool TouchNode::initTouchNode(int priority, bool boundsCheck) {
    if (!Node::init()) {
        return false;
    }
    _touchPriority = priority;
    _boundsCheck = boundsCheck;
    setCascadeOpacityEnabled(true);
    return true;
}

// ---- the touch tree --------------------------------------------------------

void TouchNode::registerTouchHandler() {
    if (_registered) {
        return;
    }
    _parentTouchNode = nullptr;
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (auto* touchNode = dynamic_cast<TouchNode*>(ancestor)) {
            _parentTouchNode = touchNode;
            touchNode->addChildTouchNode(this);
            break;
        }
    }
    if (!_parentTouchNode) {
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->onTouchBegan = [this](Touch* touch, Event* event) {
            return onListenerTouchBegan(touch, event);
        };
        _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onListenerTouchMoved(touch, event); };
        _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onListenerTouchEnded(touch, event); };
        _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) {
            onListenerTouchCancelled(touch, event);
        };
        _touchListener->setSwallowTouches(true);
        directorDispatcher()->addEventListenerWithFixedPriority(_touchListener, _touchPriority - 1);
    }
    _registered = true;
}

void TouchNode::unregisterTouchHandler() {
    if (!_registered) {
        return;
    }
    if (_parentTouchNode) {
        TouchNode* parent = _parentTouchNode;
        _parentTouchNode = nullptr;
        parent->removeChildTouchNode(this, static_cast<int>(_activeTouches));
    } else if (_touchListener) {
        directorDispatcher()->removeEventListener(_touchListener);
        _touchListener = nullptr;
    }
    _registered = false;
}

void TouchNode::addChildTouchNode(TouchNode* child) {
    _childTouchNodes.insert(0, child);
    sortChildTouchNodes();
}

void TouchNode::removeChildTouchNode(TouchNode* child, int mask) {
    const uint32_t bits = static_cast<uint32_t>(mask);
    for (int i = 0; i < kMaxTouches; ++i) {
        if (bits & (1u << i)) {
            _touchOwners[static_cast<size_t>(i)] = nullptr;
        }
    }
    _childTouchNodes.eraseObject(child);
}

void TouchNode::sortChildTouchNodes() {
    if (_dispatching) {
        _childrenSorted = false;
        return;
    }
    if (_childTouchNodes.size() > 1) {
        std::sort(_childTouchNodes.begin(), _childTouchNodes.end(),
                  [](TouchNode* a, TouchNode* b) { return a->getTouchPriority() < b->getTouchPriority(); });
    }
    _childrenSorted = true;
}

void TouchNode::setTouchPriority(int priority) {
    if (priority == _touchPriority) {
        return;
    }
    _touchPriority = priority;
    if (!_registered) {
        return;
    }
    if (_parentTouchNode) {
        _parentTouchNode->sortChildTouchNodes();
    } else if (_touchListener) {
        directorDispatcher()->setPriority(_touchListener, priority);
    }
}

void TouchNode::registerScriptTouchHandler(ScriptCallback* callback) { _scriptCallback.set(callback); }

void TouchNode::unregisterScriptTouchHandler() { _scriptCallback.set(nullptr); }

void TouchNode::setTouchThrowProperty(bool enable, bool kept) {
    _savedThrowKept = _throwOnBegan ? true : kept;
    _touchThrowKept = _savedThrowKept;
    if (enable == _touchThrowEnabled) {
        return;
    }
    _touchThrowEnabled = enable;
    if (enable) {
        _throwRecords = std::make_unique<std::array<TouchThrowRecord, kThrowRecords>>();
    } else {
        _throwRecords.reset();
    }
}

// ---- the phases ------------------------------------------------------------

bool TouchNode::isVisibleUpToParentTouchNode() const {
    bool visible = isVisible();
    for (Node* ancestor = getParent(); visible && ancestor && ancestor != _parentTouchNode;
         ancestor = ancestor->getParent()) {
        visible = ancestor->isVisible();
    }
    return visible;
}

bool TouchNode::onListenerTouchBegan(Touch* touch, Event*) {
    const int id = touch->getID();
    if (!inTable(id)) {
        return false;
    }
    if (_activeTouches & touchBit(id)) {
        return true;
    }
    if (_pendingExit) {
        return false;
    }
    _dispatching = true;
    bool accepted = false;
    if (isVisibleUpToParentTouchNode()) {
        bool inside = false;
        if (_boundsCheck) {
            const Vec2 p = convertToNodeSpace(touch->getLocation());
            const Size& size = getContentSize();
            inside = p.x >= 0 && p.x <= size.width && p.y >= 0 && p.y <= size.height;
            accepted = inside;
        }
        if (!_boundsCheck || _outsideCheck || inside) {
            accepted = dispatchBeganToChildren(touch) || accepted;
        }
    }
    if (accepted) {
        _activeTouches |= touchBit(id);
    }
    _dispatching = false;
    if (!_childrenSorted) {
        sortChildTouchNodes();
    }
    return accepted;
}

bool TouchNode::dispatchBeganToChildren(Touch* touch) {
    const int id = touch->getID();
    // A child may join or leave the list while it is asked.
    const std::vector<TouchNode*> children(_childTouchNodes.begin(), _childTouchNodes.end());
    for (TouchNode* child : children) {
        child->retain();
        const bool taken = child->onListenerTouchBegan(touch, nullptr);
        if (taken && inTable(id)) {
            _touchOwners[static_cast<size_t>(id)] = child;
        }
        child->release();
        if (taken) {
            return true;
        }
    }
    if (!_scriptCallback && !_delegate) {
        return false;
    }
    if (dispatchTouch(0, touch) > 0) {
        if (inTable(id)) {
            _touchOwners[static_cast<size_t>(id)] = this;
        }
        return true;
    }
    return false;
}

void TouchNode::onListenerTouchMoved(Touch* touch, Event* event) {
    const int id = touch->getID();
    if (!inTable(id)) {
        return;
    }
    TouchNode* owner = _touchOwners[static_cast<size_t>(id)];
    if (owner == this) {
        dispatchTouch(1, touch);
    } else if (owner) {
        owner->onListenerTouchMoved(touch, event);
    }
}

void TouchNode::endTouch(Touch* touch) {
    const int id = touch->getID();
    if (!inTable(id)) {
        return;
    }
    _moveThrowEnabled = true;
    _touchThrowKept = _savedThrowKept;
    TouchNode* owner = _touchOwners[static_cast<size_t>(id)];
    // The owner's end may make it leave the tree and drop its last reference.
    retain();
    if (owner == this) {
        dispatchTouch(2, touch);
    } else if (owner) {
        owner->onListenerTouchEnded(touch, nullptr);
    }
    _activeTouches &= ~touchBit(id);
    _touchOwners[static_cast<size_t>(id)] = nullptr;
    if (_activeTouches == 0 && _pendingExit) {
        unregisterTouchHandler();
        _pendingExit = false;
        release();
    }
    release();
}

void TouchNode::onListenerTouchEnded(Touch* touch, Event*) { endTouch(touch); }

// An engine cancel reaches the owner as an end: only a throw cancels.
void TouchNode::onListenerTouchCancelled(Touch* touch, Event*) { endTouch(touch); }

bool TouchNode::acceptThrownTouch(Touch*) { return false; }

void TouchNode::throwTouch(TouchThrowRecord& record, Touch* touch) {
    record.thrown = true;
    record.target = nullptr;
    for (TouchNode* ancestor = _parentTouchNode; ancestor; ancestor = ancestor->_parentTouchNode) {
        if (ancestor->acceptThrownTouch(touch)) {
            record.target = ancestor;
            return;
        }
    }
}

int TouchNode::dispatchTouch(int phase, Touch* touch) {
    if (_pendingExit) {
        return 0;
    }
    const int id = touch->getID();
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (_touchThrowEnabled && _moveThrowEnabled && _parentTouchNode && _throwRecords && id >= 0 && id < kThrowRecords) {
        TouchThrowRecord& record = (*_throwRecords)[static_cast<size_t>(id)];
        if (phase == 0) {
            record = TouchThrowRecord{p.x, p.y, false, nullptr};
            if (_throwOnBegan) {
                throwTouch(record, touch);
            }
        } else if (record.thrown) {
            if (record.target) {
                record.target->dispatchTouch(phase, touch);
                if (phase == 2) {
                    phase = 3;
                }
            }
            if (!_touchThrowKept) {
                phase = -1;
            }
        } else if (phase == 1) {
            const Size& size = getContentSize();
            const bool outside = p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height;
            if (outside || std::fabs(p.x - record.x) + std::fabs(p.y - record.y) > kThrowDistance) {
                throwTouch(record, touch);
                if (!_touchThrowKept) {
                    phase = 3;
                }
            }
        }
    }
    if (_scriptCallback) {
        return _scriptCallback.invoke(
            {LuaValue::fromInt(phase), LuaValue::fromInt(id), LuaValue::fromFloat(p.x), LuaValue::fromFloat(p.y)});
    }
    if (!_delegate) {
        return 0;
    }
    switch (phase) {
        case 0:
            return _delegate->onTouchBegin(id, p) ? 1 : 0;
        case 1:
            _delegate->onTouchMove(id, p);
            return 0;
        case 2:
        case 3:
            _delegate->onTouchEndOrCancel(id, p, phase == 3);
            return 0;
        default:
            return 0;
    }
}

// ---- the stage -------------------------------------------------------------

void TouchNode::onEnter() {
    if (_pendingExit) {
        _pendingExit = false;
        if (getParent() != _exitParent) {
            unregisterTouchHandler();
            registerTouchHandler();
        }
        release();
    } else {
        registerTouchHandler();
    }
    Node::onEnter();
}

void TouchNode::onExit() {
    Node::onExit();
    if (_activeTouches != 0 || _dispatching) {
        if (!_pendingExit) {
            _pendingExit = true;
            _exitParent = getParent();
            retain();
        }
        return;
    }
    unregisterTouchHandler();
}

void TouchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_groupMode) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    visitAsGroup(renderer, parentTransform, parentFlags);
}

void TouchNode::visitAsGroup(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible() || getChildrenCount() == 0) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    if (renderer) {
        _groupCommand.init(getGlobalZOrder());
        renderer->addCommand(&_groupCommand);
        renderer->pushGroup(_groupCommand.getRenderQueueID());
    }
    sortAllChildren();
    const Vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->visit(renderer, _modelViewTransform, parentFlags);
    }
    if (renderer) {
        renderer->popGroup();
    }
}

}  // namespace brinmar
}  // namespace duroz2d

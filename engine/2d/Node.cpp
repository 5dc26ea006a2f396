#include "engine/2d/Node.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Component.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EcmaPattern.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/Touch.h"
#include "engine/math/MathBase.h"
#include "engine/renderer/GLProgramState.h"

namespace duroz2d {

namespace {

// Arrival order of children across every node: later additions sort after
// earlier ones of the same z-order.
unsigned int g_globalOrderOfArrival = 1;

// Whether a service the node holds (its scheduler, action manager, event
// dispatcher) is to be replaced: a null one is refused, since the node
// calls its services unchecked.
template <class T>
bool isReplacement(const T* held, const T* replacement, const char* setter) {
    if (!replacement) {
        log("Node::%s: null is refused", setter);
        return false;
    }
    return replacement != held;
}

}  // namespace

Node* Node::create() { return initAndAutorelease(new Node()); }

Node::Node()
    : _scheduler(Director::getInstance()->getScheduler()),
      _actionManager(Director::getInstance()->getActionManager()),
      _eventDispatcher(Director::getInstance()->getEventDispatcher()) {
    _scheduler->retain();
    _actionManager->retain();
    _eventDispatcher->retain();
}

bool Node::init() { return true; }

Node::~Node() {
    releaseUpdateScriptHandler();
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    _actionManager->release();
    _scheduler->release();
    _eventDispatcher->release();
    DUROZ_SAFE_RELEASE(_userObject);
    DUROZ_SAFE_RELEASE(_glProgramState);
    for (Component* component : _components) {
        component->setOwner(nullptr);
    }
    for (Node* child : _children) {
        child->_parent = nullptr;
    }
}

std::string Node::getDescription() const { return "<Node | Tag = " + std::to_string(_tag) + ">"; }

// ---- Tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_name : std::string()); }

void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, std::string(), true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("Node::addChild: child must be non-null");
        return false;
    }
    if (child->_parent) {
        log("Node::addChild: child already added. It can't be added again");
        return false;
    }
    // A cycle would make every walk of the tree endless.
    for (const Node* node = this; node; node = node->_parent) {
        if (node == child) {
            log("Node::addChild: a node cannot be added below itself");
            return false;
        }
    }
    return true;
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    if (!canAdopt(child)) {
        return;
    }
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->_setLocalZOrder(localZOrder);
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    child->setParent(this);
    child->updateOrderOfArrival();
    if (_running) {
        child->onEnter();
        // A child added by a handler of this node's own onEnter gets its
        // finish step with the others.
        if (_isTransitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
    if (_cascadeColorEnabled) {
        updateCascadeColor();
    }
    if (_cascadeOpacityEnabled) {
        updateCascadeOpacity();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && _children.contains(child)) {
        detachChild(child, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag(tag = %d): child not found", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (!child) {
        log("Node::removeChildByName(name = %s): child not found", name.c_str());
        return;
    }
    removeChild(child, cleanup);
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
    child->setParent(nullptr);
    _children.eraseObject(child);
    child->release();
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // In child order, over a copy: the exit handlers may change the list.
    Vector<Node*> children(_children);
    for (Node* child : children) {
        if (child->_parent == this) {
            detachChild(child, cleanup);
        }
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

void Node::updateOrderOfArrival() { _orderOfArrival = g_globalOrderOfArrival++; }

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::reorderChild: child must be non-null");
        return;
    }
    _reorderChildDirty = true;
    child->updateOrderOfArrival();
    child->_setLocalZOrder(localZOrder);
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) {
        return;
    }
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int localZOrder) {
    if (_localZOrder == localZOrder) {
        return;
    }
    _setLocalZOrder(localZOrder);
    if (_parent) {
        _parent->reorderChild(this, localZOrder);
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

namespace {

using MatchCallback = std::function<bool(Node*)>;

// The children of `node` that match steps[step], and below them the later
// steps; true when the callback stopped the walk.
bool enumerateSteps(const Node* node, const std::vector<EcmaPattern>& steps, size_t step, const MatchCallback& deliver) {
    Vector<Node*> children(node->getChildren());  // the callback may change the tree
    for (Node* child : children) {
        if (!steps[step].matchesWhole(child->getName())) {
            continue;
        }
        bool stop = step + 1 == steps.size() ? deliver(child) : enumerateSteps(child, steps, step + 1, deliver);
        if (stop) {
            return true;
        }
    }
    return false;
}

bool enumerateSubtree(const Node* node, const std::vector<EcmaPattern>& steps, const MatchCallback& deliver) {
    if (enumerateSteps(node, steps, 0, deliver)) {
        return true;
    }
    Vector<Node*> children(node->getChildren());
    for (Node* child : children) {
        if (enumerateSubtree(child, steps, deliver)) {
            return true;
        }
    }
    return false;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One regular expression (ECMAScript's) per "/"-separated step; false for
// an invalid one.
bool compileSteps(const std::string& pattern, std::vector<EcmaPattern>* steps) {
    size_t start = 0;
    while (true) {
        const size_t slash = pattern.find('/', start);
        std::optional<EcmaPattern> step = EcmaPattern::compile(pattern.substr(start, slash - start));
        if (!step) {
            return false;
        }
        steps->push_back(std::move(*step));
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

}  // namespace

bool Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const {
    if (name.empty() || !callback) {
        return false;
    }
    std::string pattern = name;
    const bool wholeSubtree = pattern.size() > 2 && pattern.compare(0, 2, "//") == 0;
    if (wholeSubtree) {
        pattern.erase(0, 2);
    }
    const bool parents = pattern.size() > 3 && endsWith(pattern, "/..");
    if (parents) {
        pattern.erase(pattern.size() - 3);
    }
    std::vector<EcmaPattern> steps;
    if (!compileSteps(pattern, &steps)) {
        log("Node::enumerateChildren: invalid name pattern '%s'", name.c_str());
        return false;
    }
    // Several matches may share a parent: each parent is handed over once.
    std::unordered_set<Node*> handedParents;
    MatchCallback deliver = [&](Node* match) {
        if (!parents) {
            return callback(match);
        }
        Node* parent = match->getParent();
        return handedParents.insert(parent).second && callback(parent);
    };
    return wholeSubtree ? enumerateSubtree(this, steps, deliver) : enumerateSteps(this, steps, 0, deliver);
}

void Node::setParent(Node* parent) {
    _parent = parent;
    markTransformDirty();
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) {
        root = root->_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setUserObject(Ref* userObject) {
    DUROZ_SAFE_RETAIN(userObject);
    DUROZ_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

// ---- Life in the running scene ----

// Over a copy: the children's handlers may change the tree.
void Node::forEachChild(void (Node::*step)()) {
    Vector<Node*> children(_children);
    for (Node* child : children) {
        (child->*step)();
    }
}

void Node::onEnter() {
    if (_onEnterCallback) {
        _onEnterCallback();
    }
    for (Component* component : Vector<Component*>(_components)) {
        component->onEnter();
    }
    _isTransitionFinished = false;
    forEachChild(&Node::onEnter);
    resume();
    _running = true;
    sendNodeEvent(kNodeOnEnter);
}

void Node::onEnterTransitionDidFinish() {
    if (_onEnterTransitionDidFinishCallback) {
        _onEnterTransitionDidFinishCallback();
    }
    _isTransitionFinished = true;
    forEachChild(&Node::onEnterTransitionDidFinish);
    sendNodeEvent(kNodeOnEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    if (_onExitTransitionDidStartCallback) {
        _onExitTransitionDidStartCallback();
    }
    forEachChild(&Node::onExitTransitionDidStart);
    sendNodeEvent(kNodeOnExitTransitionDidStart);
}

void Node::onExit() {
    if (_onExitCallback) {
        _onExitCallback();
    }
    for (Component* component : Vector<Component*>(_components)) {
        component->onExit();
    }
    pause();
    _running = false;
    forEachChild(&Node::onExit);
    sendNodeEvent(kNodeOnExit);
}

void Node::cleanup() {
    sendNodeEvent(kNodeOnCleanup);
    stopAllActions();
    unscheduleAllCallbacks();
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

// ---- Place in the parent ----

void Node::markTransformDirty() {
    _transformDirty = true;
    _inverseDirty = true;
}

void Node::setPosition(const Vec2& position) {
    _position = position;
    _usingNormalizedPosition = false;
    markTransformDirty();
}

void Node::setPosition(float x, float y) { setPosition(Vec2(x, y)); }

void Node::getPosition(float* x, float* y) const {
    if (x) {
        *x = _position.x;
    }
    if (y) {
        *y = _position.y;
    }
}

void Node::setPositionZ(float z) {
    _positionZ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
    setPosition(position.x, position.y);
    setPositionZ(position.z);
}

void Node::setNormalizedPosition(const Vec2& position) {
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    markTransformDirty();
}

void Node::applyNormalizedPosition() const {
    if (!_usingNormalizedPosition || !_parent) {
        return;
    }
    const Size& size = _parent->getContentSize();
    Vec2 position(_normalizedPosition.x * size.width, _normalizedPosition.y * size.height);
    if (position != _position) {
        _position = position;
        _transformDirty = true;
        _inverseDirty = true;
    }
}

void Node::setAnchorPoint(const Vec2& anchorPoint) {
    if (anchorPoint == _anchorPoint) {
        return;
    }
    _anchorPoint = anchorPoint;
    _anchorPointInPoints = Vec2(_contentSize.width * anchorPoint.x, _contentSize.height * anchorPoint.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize) {
    if (contentSize == _contentSize) {
        return;
    }
    _contentSize = contentSize;
    _anchorPointInPoints = Vec2(contentSize.width * _anchorPoint.x, contentSize.height * _anchorPoint.y);
    markTransformDirty();
}

Rect Node::getBoundingBox() const {
    Rect content(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(content, getNodeToParentAffineTransform());
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore != _ignoreAnchorPointForPosition) {
        _ignoreAnchorPointForPosition = ignore;
        markTransformDirty();
    }
}

void Node::setRotation(float rotation) {
    _rotationZ_X = _rotationZ_Y = rotation;
    markTransformDirty();
}

void Node::setRotationSkewX(float rotationX) {
    _rotationZ_X = rotationX;
    markTransformDirty();
}

void Node::setRotationSkewY(float rotationY) {
    _rotationZ_Y = rotationY;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation) {
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    _rotationZ_X = _rotationZ_Y = rotation.z;
    markTransformDirty();
}

// The angles of R = Rz(-z) * Ry(y) * Rx(x): the screen's clockwise z
// against the quaternion's counter-clockwise one.
void Node::setRotationQuat(const Quaternion& quat) {
    const float x = quat.x;
    const float y = quat.y;
    const float z = quat.z;
    const float w = quat.w;
    const float sinY = clampf(2.0f * (w * y - z * x), -1.0f, 1.0f);
    _rotationX = DUROZ_RADIANS_TO_DEGREES(std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y)));
    _rotationY = DUROZ_RADIANS_TO_DEGREES(std::asin(sinY));
    _rotationZ_X = _rotationZ_Y =
        -DUROZ_RADIANS_TO_DEGREES(std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)));
    markTransformDirty();
}

Quaternion Node::getRotationQuat() const {
    Quaternion aroundZ(Vec3(0.0f, 0.0f, 1.0f), -DUROZ_DEGREES_TO_RADIANS(_rotationZ_X));
    Quaternion aroundY(Vec3(0.0f, 1.0f, 0.0f), DUROZ_DEGREES_TO_RADIANS(_rotationY));
    Quaternion aroundX(Vec3(1.0f, 0.0f, 0.0f), DUROZ_DEGREES_TO_RADIANS(_rotationX));
    return aroundZ * aroundY * aroundX;
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setSkewX(float skewX) {
    _skewX = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY) {
    _skewY = skewY;
    markTransformDirty();
}

// ---- Transforms ----

// Position, then rotation, scale and skew about the anchor point:
// T(position) * R * S * K * T(-anchor), and the additional transform last.
void Node::computeNodeToParentTransform() const {
    float x = _position.x;
    float y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }
    if (_rotationX == 0.0f && _rotationY == 0.0f && _skewX == 0.0f && _skewY == 0.0f && !_useAdditionalTransform) {
        computeFlatTransform(x, y);
        return;
    }
    Mat4 transform;
    Mat4::createTranslation(x, y, _positionZ, &transform);

    // Degrees clockwise on screen; the two rotation skews turn the x axis
    // by the y angle and the y axis by the x angle.
    const float radiansX = DUROZ_DEGREES_TO_RADIANS(_rotationZ_X);
    const float radiansY = DUROZ_DEGREES_TO_RADIANS(_rotationZ_Y);
    Mat4 rotation;
    rotation.m[0] = std::cos(radiansY);
    rotation.m[1] = -std::sin(radiansY);
    rotation.m[4] = std::sin(radiansX);
    rotation.m[5] = std::cos(radiansX);
    transform.multiply(rotation);
    if (_rotationY != 0.0f) {
        transform.rotateY(DUROZ_DEGREES_TO_RADIANS(_rotationY));
    }
    if (_rotationX != 0.0f) {
        transform.rotateX(DUROZ_DEGREES_TO_RADIANS(_rotationX));
    }
    transform.scale(_scaleX, _scaleY, _scaleZ);
    if (_skewX != 0.0f || _skewY != 0.0f) {
        Mat4 skew;
        skew.m[1] = std::tan(DUROZ_DEGREES_TO_RADIANS(_skewY));
        skew.m[4] = std::tan(DUROZ_DEGREES_TO_RADIANS(_skewX));
        transform.multiply(skew);
    }
    transform.translate(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f);
    if (_useAdditionalTransform) {
        transform.multiply(_additionalTransform);
    }
    _transform = transform;
}

// The usual node: translated, turned in its plane and scaled, with no tilt,
// skew or extra transform. The same products as the general steps, with
// the terms that are exact zeros and ones left out.
void Node::computeFlatTransform(float x, float y) const {
    float cosX = 1.0f;
    float sinX = 0.0f;
    float cosY = 1.0f;
    float sinY = 0.0f;
    if (_rotationZ_X != 0.0f || _rotationZ_Y != 0.0f) {
        const float radiansX = DUROZ_DEGREES_TO_RADIANS(_rotationZ_X);
        const float radiansY = DUROZ_DEGREES_TO_RADIANS(_rotationZ_Y);
        cosX = std::cos(radiansX);
        sinX = std::sin(radiansX);
        cosY = std::cos(radiansY);
        sinY = std::sin(radiansY);
    }
    float* m = _transform.m;
    m[0] = cosY * _scaleX;
    m[1] = -sinY * _scaleX;
    m[2] = 0.0f;
    m[3] = 0.0f;
    m[4] = sinX * _scaleY;
    m[5] = cosX * _scaleY;
    m[6] = 0.0f;
    m[7] = 0.0f;
    m[8] = 0.0f;
    m[9] = 0.0f;
    m[10] = _scaleZ;
    m[11] = 0.0f;
    const float anchorX = -_anchorPointInPoints.x;
    const float anchorY = -_anchorPointInPoints.y;
    m[12] = m[0] * anchorX + m[4] * anchorY + x;
    m[13] = m[1] * anchorX + m[5] * anchorY + y;
    m[14] = _positionZ;
    m[15] = 1.0f;
}

const Mat4& Node::getNodeToParentTransform() const {
    applyNormalizedPosition();
    if (_transformDirty) {
        computeNodeToParentTransform();
        _transformDirty = false;
    }
    return _transform;
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 transform(getNodeToParentTransform());
    for (const Node* node = _parent; node && node != ancestor; node = node->_parent) {
        transform = node->getNodeToParentTransform() * transform;
    }
    return transform;
}

namespace {

AffineTransform affineOf(const Mat4& matrix) {
    AffineTransform transform;
    GLToCGAffine(matrix.m, &transform);
    return transform;
}

}  // namespace

AffineTransform Node::getNodeToParentAffineTransform() const { return affineOf(getNodeToParentTransform()); }

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
    return affineOf(getNodeToParentTransform(ancestor));
}

void Node::setNodeToParentTransform(const Mat4& transform) {
    _transform = transform;
    _transformDirty = false;
    _inverseDirty = true;
}

const Mat4& Node::getParentToNodeTransform() const {
    const Mat4& transform = getNodeToParentTransform();
    if (_inverseDirty) {
        _inverse = transform.getInversed();
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const { return affineOf(getParentToNodeTransform()); }

Mat4 Node::getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }

AffineTransform Node::getNodeToWorldAffineTransform() const { return affineOf(getNodeToWorldTransform()); }

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const { return affineOf(getWorldToNodeTransform()); }

void Node::setAdditionalTransform(const Mat4* additionalTransform) {
    _useAdditionalTransform = additionalTransform != nullptr;
    if (additionalTransform) {
        _additionalTransform = *additionalTransform;
    }
    markTransformDirty();
}

void Node::setAdditionalTransform(const AffineTransform& additionalTransform) {
    Mat4 matrix;
    CGAffineToGL(additionalTransform, matrix.m);
    setAdditionalTransform(&matrix);
}

namespace {

Vec2 transformedPoint(const Mat4& transform, const Vec2& point) {
    Vec3 result(point.x, point.y, 0.0f);
    transform.transformPoint(&result);
    return Vec2(result.x, result.y);
}

}  // namespace

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return transformedPoint(getWorldToNodeTransform(), worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return transformedPoint(getNodeToWorldTransform(), nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    if (!touch) {
        return Vec2::ZERO;
    }
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    if (!touch) {
        return Vec2::ZERO;
    }
    return convertToNodeSpaceAR(touch->getLocation());
}

// ---- Colour and opacity ----

namespace {

// The channel scaled by the parent's, truncated.
GLubyte scaledChannel(GLubyte own, GLubyte parent) { return static_cast<GLubyte>(own * parent / 255.0); }

}  // namespace

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(scaledChannel(_realColor.r, parentColor.r), scaledChannel(_realColor.g, parentColor.g),
                              scaledChannel(_realColor.b, parentColor.b));
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) {
        parentColor = _parent->getDisplayedColor();
    }
    updateDisplayedColor(parentColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) {
        return;
    }
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
        return;
    }
    _displayedColor = _realColor;
    updateColor();
    for (Node* child : _children) {
        child->updateDisplayedColor(Color3B::WHITE);
    }
}

void Node::setOpacity(GLubyte opacity) {
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(GLubyte parentOpacity) {
    _displayedOpacity = scaledChannel(_realOpacity, parentOpacity);
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Node::updateCascadeOpacity() {
    GLubyte parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) {
        parentOpacity = _parent->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) {
        return;
    }
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
        return;
    }
    _displayedOpacity = _realOpacity;
    updateColor();
    for (Node* child : _children) {
        child->updateDisplayedOpacity(255);
    }
}

// ---- Actions ----

void Node::setActionManager(ActionManager* actionManager) {
    if (isReplacement(_actionManager, actionManager, "setActionManager")) {
        stopAllActions();
        assignRetained(_actionManager, actionManager);
    }
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: the action must not be null");
        return nullptr;
    }
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }

void Node::stopActionsByFlags(unsigned int flags) { _actionManager->removeActionsByFlags(flags, this); }

Action* Node::getActionByTag(int tag) { return _actionManager->getActionByTag(tag, this); }

ssize_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }

size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return _actionManager->getNumberOfRunningActionsInTargetByTag(this, tag);
}

// ---- Scheduling ----

void Node::setScheduler(Scheduler* scheduler) {
    if (isReplacement(_scheduler, scheduler, "setScheduler")) {
        unscheduleAllCallbacks();
        assignRetained(_scheduler, scheduler);
    }
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) { _scheduler->scheduleUpdate(this, priority, !_running); }

void Node::scheduleUpdateWithPriorityLua(int handler, int priority) {
    unscheduleUpdate();
    _updateScriptHandler = handler;
    _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdate(this);
    releaseUpdateScriptHandler();
}

void Node::releaseUpdateScriptHandler() {
    if (_updateScriptHandler == 0) {
        return;
    }
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) {
        engine->releaseHandler(_updateScriptHandler);
    }
    _updateScriptHandler = 0;
}

void Node::schedule(const ccSchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0.0f, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const ccSchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const ccSchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const ccSchedulerFunc& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::update(float delta) {
    Vector<Component*> components(_components);  // an update may remove components
    for (Component* component : components) {
        if (component->isEnabled() && component->getOwner() == this) {
            component->update(delta);
        }
    }
    if (_updateScriptHandler != 0) {
        SchedulerScriptData data(_updateScriptHandler, delta, this);
        sendScriptEvent(kScheduleEvent, &data);
    }
}

void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// ---- Components ----

bool Node::addComponent(Component* component) {
    if (!component) {
        log("Node::addComponent: the component must not be null");
        return false;
    }
    if (component->getOwner()) {
        log("Node::addComponent: the component already has an owner");
        return false;
    }
    if (getComponent(component->getName())) {
        log("Node::addComponent: the node already has a component named '%s'", component->getName().c_str());
        return false;
    }
    _components.pushBack(component);
    component->setOwner(this);
    component->onAdd();
    scheduleUpdate();
    return true;
}

Component* Node::getComponent(const std::string& name) {
    for (Component* component : _components) {
        if (component->getName() == name) {
            return component;
        }
    }
    return nullptr;
}

void Node::detachComponent(Component* component) {
    component->retain();  // onRemove may drop the caller's reference
    _components.eraseObject(component);
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
}

bool Node::removeComponent(const std::string& name) {
    Component* component = getComponent(name);
    if (!component) {
        return false;
    }
    detachComponent(component);
    return true;
}

bool Node::removeComponent(Component* component) {
    if (!component || !_components.contains(component)) {
        return false;
    }
    detachComponent(component);
    return true;
}

void Node::removeAllComponents() {
    Vector<Component*> components(_components);
    for (Component* component : components) {
        if (_components.contains(component)) {
            detachComponent(component);
        }
    }
    // The update was there for the components; a script's own update stays.
    if (_updateScriptHandler == 0) {
        _scheduler->unscheduleUpdate(this);
    }
}

// ---- Events ----

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (isReplacement(_eventDispatcher, dispatcher, "setEventDispatcher")) {
        _eventDispatcher->removeEventListenersForTarget(this);
        assignRetained(_eventDispatcher, dispatcher);
    }
}

// ---- Rendering ----

// A visit outside the frame's (a script drawing into a render texture)
// queues on the director's renderer; the node is kept until that draws.
void Node::visit() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer) {
        renderer->retainUntilRendered(this);
    }
    visit(renderer, _parent ? _parent->getNodeToWorldTransform() : Mat4::IDENTITY, 0);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    // By index, each child held while it is visited: a draw may change the
    // tree, and then the walk goes on from the same place in the new list.
    const auto visitChild = [&](ssize_t index) {
        Node* child = _children.at(index);
        child->retain();
        child->visit(renderer, _modelViewTransform, parentFlags);
        child->release();
    };
    ssize_t index = 0;
    for (; index < _children.size() && _children.at(index)->_localZOrder < 0; ++index) {
        visitChild(index);
    }
    if (isVisitableByVisitingCamera()) {
        draw(renderer, _modelViewTransform, parentFlags);
    }
    for (; index < _children.size(); ++index) {
        visitChild(index);
    }
}

bool Node::isVisitableByVisitingCamera() const {
    const Camera* camera = Camera::getVisitingCamera();
    return !camera || (static_cast<unsigned int>(camera->getCameraFlag()) & _cameraMask) != 0;
}

void Node::updateTransform() {
    for (Node* child : _children) {
        child->updateTransform();
    }
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren) {
        for (Node* child : _children) {
            child->setCameraMask(mask, applyChildren);
        }
    }
}

GLProgram* Node::getGLProgram() const { return _glProgramState ? _glProgramState->getGLProgram() : nullptr; }

void Node::setGLProgram(GLProgram* program) {
    if (!_glProgramState || _glProgramState->getGLProgram() != program) {
        setGLProgramState(GLProgramState::create(program));
    }
}

void Node::setGLProgramState(GLProgramState* state) {
    if (state == _glProgramState) {
        return;
    }
    DUROZ_SAFE_RETAIN(state);
    DUROZ_SAFE_RELEASE(_glProgramState);
    _glProgramState = state;
}

}  // namespace duroz2d

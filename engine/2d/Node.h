#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;
class Touch;

// A scene-graph node: a place in its parent (position, anchor point,
// rotation, scale, skew), a content size, children drawn in z-order, a
// colour and an opacity that may cascade to the children, and the actions
// and scheduled callbacks that run on it while it is in the running scene.
//
// Children are kept in the order they were added; sortAllChildren (run by
// visit) orders them by local z-order, equal z-orders by arrival: the order
// in which they were added or last reordered.
//
// Once the node has been handed to Lua (it has a Lua id), its enter, exit,
// transition and cleanup steps are reported to the installed script engine
// as node script events.
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    static Node* create();
    // A node made by the default constructor, before init, is usable as it is.
    Node();
    ~Node() override;
    virtual bool init();

    virtual std::string getDescription() const;

    // ---- Tree ----
    // A child that already has a parent, null, the node itself or one of its
    // ancestors is refused. The forms without tag or name keep the child's own.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();

    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Calls the callback with each child whose name matches, until it
    // returns true. The name is an ECMAScript regular expression matched
    // against the whole child name, with three additions: "a/b" descends
    // (children matching b of children matching a), a leading "//" searches
    // the whole subtree, and a trailing "/.." hands over the parents of the
    // matches instead of the matches. True when the callback stopped the walk.
    // An empty or invalid pattern matches nothing.
    virtual bool enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const;
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    virtual Node* getParent() const { return _parent; }
    // Only the link upwards: addChild and removeChild keep both sides.
    virtual void setParent(Node* parent);
    // The scene at the root of the node's tree, or null.
    virtual Scene* getScene() const;

    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }

    virtual void* getUserData() const { return _userData; }
    virtual void setUserData(void* userData) { _userData = userData; }
    virtual Ref* getUserObject() const { return _userObject; }
    // Retains the object and releases the one before.
    virtual void setUserObject(Ref* userObject);

    // ---- Life in the running scene ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and scheduled callbacks, its children's too.
    virtual void cleanup();
    virtual bool isRunning() const { return _running; }

    // Run once at the matching step, before the children's.
    void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }
    const std::function<void()>& getOnEnterCallback() const { return _onEnterCallback; }
    void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
    const std::function<void()>& getOnExitCallback() const { return _onExitCallback; }
    void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback) {
        _onEnterTransitionDidFinishCallback = callback;
    }
    const std::function<void()>& getonEnterTransitionDidFinishCallback() const {
        return _onEnterTransitionDidFinishCallback;
    }
    void setonExitTransitionDidStartCallback(const std::function<void()>& callback) {
        _onExitTransitionDidStartCallback = callback;
    }
    const std::function<void()>& getonExitTransitionDidStartCallback() const {
        return _onExitTransitionDidStartCallback;
    }

    // ---- Place in the parent ----
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    virtual const Vec2& getPosition() const { return _position; }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x) { setPosition(x, _position.y); }
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y) { setPosition(_position.x, y); }
    virtual float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float z);
    virtual float getPositionZ() const { return _positionZ; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    // Kept for scripts that use the old names of the positions z.
    virtual void setVertexZ(float z) { setPositionZ(z); }
    virtual float getVertexZ() const { return _positionZ; }
    // A position in units of the parent's content size; it takes effect
    // when the transform is next computed, and setPosition ends it.
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    void setPositionNormalized(const Vec2& position) { setNormalizedPosition(position); }
    const Vec2& getPositionNormalized() const { return _normalizedPosition; }

    // The anchor point, in units of the content size, is the point that the
    // position places and the centre of rotation, scale and skew.
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    // The content rectangle in the parent's coordinates: the bounding box of
    // its transformed corners.
    virtual Rect getBoundingBox() const;
    // The position places the node's origin rather than its anchor point.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // Rotations in degrees, clockwise. The rotation skews turn the x and y
    // axes by different angles; setRotation turns both.
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return _rotationZ_X; }
    virtual void setRotationSkewX(float rotationX);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewY(float rotationY);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    // Around the x, y and z axes; z is the 2D rotation.
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZ_X); }
    // The same rotation as a quaternion (z, then y, then x, as the angles
    // apply); setting one ends a rotation skew.
    virtual void setRotationQuat(const Quaternion& quat);
    virtual Quaternion getRotationQuat() const;

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    // The common scale; meaningful when x and y scale alike.
    virtual float getScale() const { return _scaleX; }
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }

    // Skew angles in degrees.
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }

    // Among siblings; the parent re-sorts its children.
    virtual void setLocalZOrder(int localZOrder);
    virtual int getLocalZOrder() const { return _localZOrder; }
    // Sets the value only, without telling the parent.
    virtual void _setLocalZOrder(int localZOrder) { _localZOrder = localZOrder; }
    // Drawing order across the whole scene; 0 leaves the tree order.
    virtual void setGlobalZOrder(float globalZOrder) { _globalZOrder = globalZOrder; }
    virtual float getGlobalZOrder() const { return _globalZOrder; }
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }

    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }

    // ---- Transforms ----
    virtual const Mat4& getNodeToParentTransform() const;
    // Up to the ancestor's space (the world's for null or a node that is no ancestor).
    virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
    // Fixes the transform until a property that it is built from changes.
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    // Applied after the node's own transform (a physics body's, for one);
    // null ends it.
    void setAdditionalTransform(const Mat4* additionalTransform);
    void setAdditionalTransform(const AffineTransform& additionalTransform);

    // Points between world coordinates and the node's own; the AR forms
    // measure the node's points from its anchor point.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The touch's location in GL coordinates, in the node's space; a null
    // touch gives the origin.
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // ---- Colour and opacity ----
    // With cascading on, a node's displayed colour (opacity) is its own
    // scaled by its parent's displayed one, down the subtree.
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setOpacity(GLubyte opacity);
    virtual GLubyte getOpacity() const { return _realOpacity; }
    virtual GLubyte getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    // A plain node draws nothing to premultiply: the flag stays off.
    virtual void setOpacityModifyRGB(bool value) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    // ---- Actions ----
    // The node's actions run on this manager (the director's by default).
    // A new manager stops the actions of the old one; null is refused.
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() const { return _actionManager; }
    // Starts the action, paused while the node is not running; returns it.
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopActionsByFlags(unsigned int flags);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- Scheduling ----
    // The node's callbacks run on this scheduler (the director's by default).
    // A new scheduler drops the callbacks of the old one; null is refused.
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() const { return _scheduler; }
    // update(dt) every frame while the node runs; lower priorities first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    // The same for a script: the handler receives schedule events, and the
    // node releases it when the update ends.
    void scheduleUpdateWithPriorityLua(int handler, int priority);
    void unscheduleUpdate();
    // Callbacks by key, paused while the node is not running. A repeat count
    // of CC_REPEAT_FOREVER runs until unscheduled.
    void schedule(const ccSchedulerFunc& callback, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const ccSchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // The per-frame step of scheduleUpdate: the enabled components' update,
    // then the script's update event.
    virtual void update(float delta);

    // Pauses (resumes) the node's actions, callbacks and event listeners.
    virtual void pause();
    virtual void resume();

    // ---- Components ----
    // Retains the component and makes the node its owner; one without an
    // owner and whose name no component of the node has is taken (false
    // otherwise). The node then updates its components every frame.
    virtual bool addComponent(Component* component);
    // The component of that name, or null.
    virtual Component* getComponent(const std::string& name);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    virtual void removeAllComponents();

    // ---- Events ----
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // ---- Rendering ----
    // Draws the subtree below the transform: children below z 0, the node,
    // then the others. Invisible nodes draw nothing. The form without
    // arguments starts from the world's origin.
    virtual void visit();
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // A plain node has nothing of its own to draw.
    virtual void draw() {}
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {}
    // For nodes drawn by a batch: tells the children to refresh their quads.
    virtual void updateTransform();
    // The transform the last visit drew the node with.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    // Which cameras see the node (bit per camera flag, 1 for the default).
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    virtual unsigned short getCameraMask() const { return _cameraMask; }
    // Whether the camera whose pass is drawn has its flag in the node's
    // mask; true outside a camera pass.
    bool isVisitableByVisitingCamera() const;

    // The program the node draws with, through its program state.
    virtual GLProgram* getGLProgram() const;
    virtual void setGLProgram(GLProgram* program);
    virtual GLProgramState* getGLProgramState() const { return _glProgramState; }
    virtual void setGLProgramState(GLProgramState* state);

protected:
    // The create functions' shared tail: init, then autorelease or delete.
    template <class T>
    static T* initAndAutorelease(T* node) {
        return initAndAutorelease(node, [](T* made) { return made->init(); });
    }
    // The same with another init function, called with the node.
    template <class T, class Init>
    static T* initAndAutorelease(T* node, Init init) {
        if (!init(node)) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    // Hands a script event to the installed script engine, but only once
    // Lua knows this node; returns the handler's result or 0.
    int sendScriptEvent(int32_t kind, void* data);
    void sendNodeEvent(int action);

    // Marks the transform and its inverse for recomputation.
    void markTransformDirty();
    // The node's position in its parent's space, from the normalized position when one is set.
    void applyNormalizedPosition() const;
    void updateCascadeColor();
    void updateCascadeOpacity();
    // Runs whenever the displayed colour or opacity changed: nodes that
    // draw vertices recolour them here.
    virtual void updateColor() {}

    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    mutable Vec2 _position;
    float _positionZ = 0.0f;
    Vec2 _normalizedPosition;
    bool _usingNormalizedPosition = false;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    float _rotationZ_X = 0.0f;
    float _rotationZ_Y = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;

    mutable Mat4 _transform;
    mutable Mat4 _inverse;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    Mat4 _additionalTransform;
    bool _useAdditionalTransform = false;
    Mat4 _modelViewTransform;

    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    unsigned int _orderOfArrival = 0;
    bool _reorderChildDirty = false;
    bool _visible = true;

    Vector<Node*> _children;
    Node* _parent = nullptr;  // not retained: the parent holds the child
    bool _running = false;
    bool _isTransitionFinished = false;

    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    GLubyte _realOpacity = 255;
    GLubyte _displayedOpacity = 255;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;

    // Retained; the director's unless set.
    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    int _updateScriptHandler = 0;

    Vector<Component*> _components;  // in the order added; names unique

    unsigned short _cameraMask = 1;
    GLProgramState* _glProgramState = nullptr;

    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback;
    std::function<void()> _onExitTransitionDidStartCallback;

private:
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    bool canAdopt(const Node* child) const;
    void detachChild(Node* child, bool cleanup);
    void forEachChild(void (Node::*step)());
    void updateOrderOfArrival();
    void computeNodeToParentTransform() const;
    void computeFlatTransform(float x, float y) const;
    void releaseUpdateScriptHandler();
    void detachComponent(Component* component);
};
DUROZ_REF_AT_OFFSET_ZERO(Node);

}  // namespace duroz2d

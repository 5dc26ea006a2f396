#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/2d/Node.h"
#include "engine/base/Vector.h"
#include "engine/renderer/GroupCommand.h"
#include "nodes/NodeScriptCallback.h"

namespace duroz2d {
class EventListenerTouchOneByOne;
class Touch;
class Event;
namespace brinmar {

// A native receiver of a touch node's phases. Never owned by the node.
class TouchNodeDelegate {
public:
    // True accepts the touch.
    virtual bool onTouchBegin(int id, const Vec2& position) = 0;
    virtual void onTouchMove(int id, const Vec2& position) = 0;
    virtual void onTouchEndOrCancel(int id, const Vec2& position, bool cancelled) = 0;

protected:
    ~TouchNodeDelegate() = default;
};

// The game's touch dispatcher. The outermost touch node of a branch owns
// one engine listener; every touch node below registers with its nearest
// touch-node ancestor. A new touch is offered children first, in ascending
// priority; the first taker owns it until it ends. A node may throw a touch
// it owns to an ancestor once the finger travelled more than 20 points or
// left it (how a button in a scroll view hands a drag to the view).
//
// The receiver is a Lua callback (phases 0 began, 1 moved, 2 ended,
// 3 cancelled, -1 a thrown touch's phase that is not kept; then the touch
// id and the position in the node's space) or, without one, the delegate.
//
// Touch ids index tables of 15 entries: ids of 15 and above are refused at
// the began; the throw handling covers ids 0 to 4 (others never throw).
// Main thread only.
class TouchNode : public Node {
public:
    static constexpr int kMaxTouches = 15;
    static constexpr int kThrowRecords = 5;
    // |dx| + |dy| beyond which a move throws.
    static constexpr float kThrowDistance = 20.0f;

    static TouchNode* create(int priority, bool boundsCheck);
    ~TouchNode() override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    virtual bool initTouchNode(int priority, bool boundsCheck);
    virtual bool onListenerTouchBegan(Touch* touch, Event* event);
    virtual void onListenerTouchMoved(Touch* touch, Event* event);
    virtual void onListenerTouchEnded(Touch* touch, Event* event);
    virtual void onListenerTouchCancelled(Touch* touch, Event* event);
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return _touchPriority; }
    // Whether this node takes a touch thrown to it by a descendant.
    virtual bool acceptThrownTouch(Touch* touch);
    virtual bool dispatchBeganToChildren(Touch* touch);

    void registerTouchHandler();
    void unregisterTouchHandler();
    void addChildTouchNode(TouchNode* child);
    // Removes the child and forgets the owners of the touches in the mask.
    void removeChildTouchNode(TouchNode* child, int mask);
    void registerScriptTouchHandler(ScriptCallback* callback);
    void unregisterScriptTouchHandler();
    void setDelegate(TouchNodeDelegate* delegate) { _delegate = delegate; }

    void setGroupMode(bool groupMode) { _groupMode = groupMode; }
    bool isGroupMode() const { return _groupMode; }
    void setMoveThrowEnable(bool enable) { _moveThrowEnabled = enable; }
    bool isMoveThrowEnable() const { return _moveThrowEnabled; }
    void setOutsideCheck(bool outsideCheck) { _outsideCheck = outsideCheck; }
    void setTouchThrowKept(bool kept) { _touchThrowKept = kept; }
    bool isTouchThrowKept() const { return _touchThrowKept; }
    void setTouchThrowProperty(bool enable, bool kept);
    bool isTouchThrowEnabled() const { return _touchThrowEnabled; }

    // Delivers one phase to this node's receiver; the receiver's result.
    int dispatchTouch(int phase, Touch* touch);
    void sortChildTouchNodes();

    bool isTouchRegistered() const { return _registered; }
    TouchNode* getParentTouchNode() const { return _parentTouchNode; }
    uint32_t getActiveTouches() const { return _activeTouches; }
    const Vector<TouchNode*>& getChildTouchNodes() const { return _childTouchNodes; }
    EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }
    bool isPendingExit() const { return _pendingExit; }

protected:
    TouchNode() = default;

    // Visits the children inside one render group, drawing nothing itself.
    void visitAsGroup(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);

    bool _throwOnBegan = false;
    GroupCommand _groupCommand;

private:
    struct TouchThrowRecord {
        float x = 0;
        float y = 0;
        bool thrown = false;
        TouchNode* target = nullptr;
    };

    void throwTouch(TouchThrowRecord& record, Touch* touch);
    bool isVisibleUpToParentTouchNode() const;
    void endTouch(Touch* touch);

    HeldScriptCallback _scriptCallback;
    TouchNodeDelegate* _delegate = nullptr;
    std::array<TouchNode*, kMaxTouches> _touchOwners{};
    uint32_t _activeTouches = 0;
    TouchNode* _parentTouchNode = nullptr;
    bool _touchThrowEnabled = false;
    bool _moveThrowEnabled = true;
    bool _touchThrowKept = false;
    bool _savedThrowKept = false;
    bool _groupMode = false;
    Node* _exitParent = nullptr;
    int _touchPriority = 0;
    bool _boundsCheck = true;
    bool _dispatching = false;
    bool _registered = false;
    bool _outsideCheck = false;
    std::unique_ptr<std::array<TouchThrowRecord, kThrowRecords>> _throwRecords;
    Vector<TouchNode*> _childTouchNodes;
    bool _pendingExit = false;
    bool _childrenSorted = true;
    EventListenerTouchOneByOne* _touchListener = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(TouchNode);

}  // namespace brinmar
}  // namespace duroz2d

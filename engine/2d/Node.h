#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// A scene-graph node: a tag, a name, a position and retained children.
// Once the node has been handed to Lua (it has a Lua id), its enter, exit,
// transition and cleanup steps are reported to the installed script engine
// as node script events.
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    ~Node() override;

    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual const Vec2& getPosition() const { return _position; }
    virtual void setPosition(const Vec2& position) { _position = position; }
    virtual int getLocalZOrder() const { return _localZOrder; }

    // A child that already has a parent is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);

    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    virtual Node* getParent() const { return _parent; }
    virtual void setParent(Node* parent) { _parent = parent; }

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    virtual bool isRunning() const { return _running; }

protected:
    Node() = default;

    // The create functions' shared tail: init, then autorelease or delete.
    template <class T>
    static T* initAndAutorelease(T* node) {
        if (!node->init()) {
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

    int _tag = INVALID_TAG;
    std::string _name;
    Vec2 _position;
    int _localZOrder = 0;
    Vector<Node*> _children;
    Node* _parent = nullptr;  // not retained: the parent holds the child
    bool _running = false;
    bool _isTransitionFinished = false;

private:
    void detachChild(Node* child, bool cleanup);
    void forEachChild(void (Node::*step)());
};
DUROZ_REF_AT_OFFSET_ZERO(Node);

}  // namespace duroz2d

#pragma once

#include "engine/2d/Node.h"

namespace duroz2d {

// A node with a second list of children, the protected ones (a widget's own
// parts), kept apart from the children a script adds: they have their own
// tags, enter and exit with the node, take its cascaded colour and opacity,
// and are drawn: children below 0, protected children below 0, the node,
// protected children from 0, children from 0.
class ProtectedNode : public Node {
public:
    static ProtectedNode* create();

    ProtectedNode() = default;
    ~ProtectedNode() override;

    // A null child, or one that has a parent, is logged and ignored.
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    // A null child is logged and ignored; the child comes last among its equals.
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();
    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    // Both lists show white and fully opaque from here on.
    virtual void disableCascadeColor();
    virtual void disableCascadeOpacity();

    // A protected child that removes itself from its parent lands here.
    void removeChild(Node* child, bool cleanup = true) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

private:
    void detachProtectedChild(Node* child, bool cleanup);

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
};
DUROZ_REF_AT_OFFSET_ZERO(ProtectedNode);

}  // namespace duroz2d

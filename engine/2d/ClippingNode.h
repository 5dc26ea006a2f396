#pragma once
#include <memory>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"

namespace duroz2d {

// Shows its children only where its stencil node draws (inverted: where it
// does not). The stencil is drawn into one bit of the stencil buffer per
// level of nesting; an alpha threshold below 1 keeps only the stencil's
// pixels of greater alpha. A context without stencil bits, or nesting
// deeper than its bits, clips nothing and says so once.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ClippingNode() = default;
    ~ClippingNode() override;

    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    // Retained; it enters and exits with the clipping node.
    void setStencil(Node* stencil);
    // Whether there are children to clip.
    virtual bool hasContent() const { return _children.size() > 0; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float alphaThreshold) { _alphaThreshold = alphaThreshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    struct Pass {
        GroupCommand group;
        CustomCommand before;
        CustomCommand afterStencil;
        CustomCommand after;
    };
    void visitChildren(Renderer* renderer, uint32_t flags);
    // Where in the view (points) the stencil can draw, when that is known:
    // a stencil without children, not inverted. Its stencil bit is 0
    // outside every running clipping node; such a node sets and clears it
    // back only there.
    bool stencilBounds(Rect* bounds) const;
    void onBeforeVisit(bool bounded, const Rect& bounds);
    void onAfterDrawStencil();
    void onAfterVisit(bool bounded, const Rect& bounds);
    void applyAlphaThreshold(Node* node);

    Node* _stencil = nullptr;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
    std::vector<std::unique_ptr<Pass>> _passes;
    size_t _passesUsed = 0;
    uint64_t _poolFrame = ~uint64_t(0);
    // The stencil bit this node drew into, while its commands run; -1 when
    // it clips nothing.
    int _layer = -1;
};
DUROZ_REF_AT_OFFSET_ZERO(ClippingNode);

// Clips its children to a rectangle in its own space, through a scissor
// that the view's scale turns into pixels; within an enclosing clipping
// rectangle the two are intersected, and the enclosing one comes back after.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    const Rect& getClippingRegion() const { return _clippingRegion; }
    void setClippingRegion(const Rect& clippingRegion) { _clippingRegion = clippingRegion; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    struct Pass {
        GroupCommand group;
        CustomCommand before;
        CustomCommand after;
    };
    void onBeforeVisit(const Rect& worldRegion);
    void onAfterVisit();

    Rect _clippingRegion;
    bool _clippingEnabled = true;
    std::vector<std::unique_ptr<Pass>> _passes;
    size_t _passesUsed = 0;
    uint64_t _poolFrame = ~uint64_t(0);
};
DUROZ_REF_AT_OFFSET_ZERO(ClippingRectangleNode);

}  // namespace duroz2d

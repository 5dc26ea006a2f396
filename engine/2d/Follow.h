#pragma once
#include "engine/2d/Action.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// Keeps a followed node at the middle of the view (moved by the offsets) by
// moving the node that runs the action, usually the layer or scene that
// holds it. With a boundary the view stays inside that world rectangle. It
// is done once the followed node leaves the running tree.
class Follow : public Action {
public:
    static Follow* create(Node* followedNode, const Rect& rect = Rect::ZERO);
    static Follow* createWithOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect = Rect::ZERO);

    Follow() = default;
    ~Follow() override;

    bool initWithTarget(Node* followedNode, const Rect& rect = Rect::ZERO);
    bool initWithTargetAndOffset(Node* followedNode, float xOffset, float yOffset, const Rect& rect = Rect::ZERO);

    bool isBoundarySet() const { return _boundarySet; }
    void setBoundarySet(bool value) { _boundarySet = value; }

    Follow* clone() const override;
    Follow* reverse() const override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;

    // The view the node is kept in the middle of: the director's default
    // view until the director holds a GL view.
    static Size viewSize();

protected:
    Node* _followedNode = nullptr;
    bool _boundarySet = false;
    bool _boundaryFullyCovered = false;
    Vec2 _halfScreenSize;
    Vec2 _fullScreenSize;
    float _leftBoundary = 0.0f;
    float _rightBoundary = 0.0f;
    float _topBoundary = 0.0f;
    float _bottomBoundary = 0.0f;
    float _offsetX = 0.0f;
    float _offsetY = 0.0f;
    Rect _worldRect;
};
DUROZ_REF_AT_OFFSET_ZERO(Follow);

}  // namespace duroz2d

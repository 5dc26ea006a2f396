#pragma once
#include <vector>

#include "engine/2d/Node.h"

namespace duroz2d {

// Parallax layers: each child stands at its offset plus (ratio - 1) times
// the node's absolute position (its own and its ancestors' positions
// summed), set when it is added and again at each visit where that moved.
class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    ParallaxNode() = default;

    using Node::addChild;
    // A null child is logged and ignored.
    void addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset);
    // The plain forms have no ratio: refused with a line.
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    struct Point {
        Node* child;
        Vec2 ratio;
        Vec2 offset;
    };
    Vec2 absolutePosition() const;
    void place(const Point& point, const Vec2& absolute) const;

    std::vector<Point> _points;
    Vec2 _lastPosition{-100, -100};
    bool _placed = false;
};
DUROZ_REF_AT_OFFSET_ZERO(ParallaxNode);

}  // namespace duroz2d

#include "engine/2d/ParallaxNode.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace duroz2d {

ParallaxNode* ParallaxNode::create() { return initAndAutorelease(new ParallaxNode()); }

void ParallaxNode::addChild(Node* child, int zOrder, int tag) {
    (void)child;
    (void)zOrder;
    (void)tag;
    log("ParallaxNode::addChild: use addChild(child, z, ratio, offset) instead");
}

void ParallaxNode::addChild(Node* child, int zOrder, const std::string& name) {
    (void)child;
    (void)zOrder;
    (void)name;
    log("ParallaxNode::addChild: use addChild(child, z, ratio, offset) instead");
}

void ParallaxNode::addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset) {
    if (!child) {
        log("ParallaxNode::addChild: child must be non-null");
        return;
    }
    const ssize_t before = _children.size();
    Node::addChild(child, z, child->getTag());
    if (_children.size() == before) {
        return;  // refused by the node (already has a parent)
    }
    _points.push_back(Point{child, ratio, offset});
    place(_points.back(), absolutePosition());
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    _points.erase(std::remove_if(_points.begin(), _points.end(), [child](const Point& p) { return p.child == child; }),
                  _points.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    _points.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

Vec2 ParallaxNode::absolutePosition() const {
    Vec2 position = getPosition();
    for (const Node* node = getParent(); node; node = node->getParent()) {
        position = position + node->getPosition();
    }
    return position;
}

void ParallaxNode::place(const Point& point, const Vec2& absolute) const {
    point.child->setPosition(Vec2(absolute.x * point.ratio.x - absolute.x + point.offset.x,
                                  absolute.y * point.ratio.y - absolute.y + point.offset.y));
}

void ParallaxNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    const Vec2 absolute = absolutePosition();
    if (!_placed || !absolute.equals(_lastPosition)) {
        for (const Point& point : _points) {
            place(point, absolute);
        }
        _lastPosition = absolute;
        _placed = true;
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace duroz2d

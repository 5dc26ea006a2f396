#include "engine/2d/NodeGrid.h"

#include "engine/2d/GridBase.h"

namespace duroz2d {

NodeGrid* NodeGrid::create() { return initAndAutorelease(new NodeGrid()); }

NodeGrid* NodeGrid::create(const Rect& rect) {
    NodeGrid* grid = create();
    if (grid) {
        grid->setGridRect(rect);
    }
    return grid;
}

NodeGrid::~NodeGrid() {
    if (_gridTarget) {
        _gridTarget->release();
    }
    if (_grid) {
        _grid->release();
    }
}

void NodeGrid::setGrid(GridBase* grid) {
    if (grid) {
        grid->retain();
    }
    if (_grid) {
        _grid->release();
    }
    _grid = grid;
}

void NodeGrid::setTarget(Node* target) {
    if (target) {
        target->retain();
    }
    if (_gridTarget) {
        _gridTarget->release();
    }
    _gridTarget = target;
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    ssize_t i = 0;
    for (; i < _children.size() && _children.at(i)->getLocalZOrder() < 0; ++i) {
        _children.at(i)->visit(renderer, _modelViewTransform, parentFlags);
    }
    // The target draws in the grid node's space, wherever it is in the tree.
    if (_gridTarget) {
        _gridTarget->visit(renderer, _modelViewTransform, parentFlags);
    }
    draw(renderer, _modelViewTransform, parentFlags);
    for (; i < _children.size(); ++i) {
        _children.at(i)->visit(renderer, _modelViewTransform, parentFlags);
    }
}

}  // namespace duroz2d

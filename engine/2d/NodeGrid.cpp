#include "engine/2d/NodeGrid.h"

#include "engine/2d/GridBase.h"
#include "engine/renderer/Renderer.h"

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
    // The grid the drawing goes through is the one active now: the commands
    // keep it, and this node, alive until they have run.
    GridBase* grid = renderer && _grid && _grid->isActive() ? _grid : nullptr;
    if (grid) {
        renderer->retainUntilRendered(this);
        renderer->retainUntilRendered(grid);
        _groupCommand.init(_globalZOrder);
        renderer->addCommand(&_groupCommand);
        renderer->pushGroup(_groupCommand.getRenderQueueID());
        _gridBeginCommand.init(_globalZOrder);
        _gridBeginCommand.func = [grid] { grid->beforeDraw(); };
        renderer->addCommand(&_gridBeginCommand);
    }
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
    if (grid) {
        _gridEndCommand.init(_globalZOrder);
        _gridEndCommand.func = [grid, this] { grid->afterDraw(this); };
        renderer->addCommand(&_gridEndCommand);
        renderer->popGroup();
    }
}

}  // namespace duroz2d

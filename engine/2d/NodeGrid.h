#pragma once

#include "engine/2d/Node.h"

namespace duroz2d {

class GridBase;

// A node that draws its children and its target; with a grid set they are
// to be drawn through the grid. Grids draw nothing yet: one set is kept
// and handed back, and the drawing is the plain one.
class NodeGrid : public Node {
public:
    static NodeGrid* create();
    static NodeGrid* create(const Rect& rect);

    NodeGrid() = default;
    ~NodeGrid() override;

    GridBase* getGrid() const { return _grid; }
    // Retained.
    void setGrid(GridBase* grid);
    // Retained; drawn after the children of negative z.
    void setTarget(Node* target);
    Node* getTarget() const { return _gridTarget; }
    void setGridRect(const Rect& gridRect) { _gridRect = gridRect; }
    const Rect& getGridRect() const { return _gridRect; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    Node* _gridTarget = nullptr;
    GridBase* _grid = nullptr;
    Rect _gridRect;
};
DUROZ_REF_AT_OFFSET_ZERO(NodeGrid);

}  // namespace duroz2d

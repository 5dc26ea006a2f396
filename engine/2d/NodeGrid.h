#pragma once

#include "engine/2d/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"

namespace duroz2d {

class GridBase;

// A node that draws its children and its target; with an active grid set
// they are drawn into the grid's texture, which the grid then draws as its
// mesh. The grid rect is where a grid action lays its grid (empty: the
// whole window).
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
    GroupCommand _groupCommand;
    CustomCommand _gridBeginCommand;
    CustomCommand _gridEndCommand;
    Node* _gridTarget = nullptr;
    GridBase* _grid = nullptr;
    Rect _gridRect;
};
DUROZ_REF_AT_OFFSET_ZERO(NodeGrid);

}  // namespace duroz2d

#pragma once

#include "engine/base/Ref.h"

namespace duroz2d {

// The grid a node grid draws its children through. Only the handle is
// built yet: a grid can be held and handed back, and draws nothing.
class GridBase : public Ref {
public:
    ~GridBase() override = default;
};
DUROZ_REF_AT_OFFSET_ZERO(GridBase);

}  // namespace duroz2d

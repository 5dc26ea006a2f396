#pragma once
#include "engine/base/Ref.h"

namespace duroz2d {

// How a mesh's vertex layout feeds a program's attributes. Meshes make
// none: a pass holds one only when given it.
class VertexAttribBinding : public Ref {
public:
    ~VertexAttribBinding() override = default;
};
DUROZ_REF_AT_OFFSET_ZERO(VertexAttribBinding);

}  // namespace duroz2d

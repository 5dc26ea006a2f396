#pragma once
#include "engine/base/Ref.h"

namespace duroz2d {

// A shader program that textures and nodes are drawn with. It holds no GL
// object yet: the renderer compiles and links programs when it arrives.
class GLProgram : public Ref {
public:
    GLProgram() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(GLProgram);

}  // namespace duroz2d

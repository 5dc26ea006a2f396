#include "engine/renderer/RenderCommand.h"

namespace duroz2d {

void RenderCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
    _globalOrder = globalZOrder;
    _mv = modelViewTransform;
    _flags = flags;
    // The depth of the transformed origin orders 3D commands.
    _depth = modelViewTransform.m[14];
}

}  // namespace duroz2d

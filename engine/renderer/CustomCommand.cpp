#include "engine/renderer/CustomCommand.h"

namespace duroz2d {

void CustomCommand::init(float globalZOrder) { RenderCommand::init(globalZOrder, Mat4::IDENTITY, 0); }

void CustomCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags) {
    RenderCommand::init(globalZOrder, modelViewTransform, flags);
}

void CustomCommand::execute() {
    if (func) {
        func();
    }
}

}  // namespace duroz2d

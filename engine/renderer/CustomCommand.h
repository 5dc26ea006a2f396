#pragma once
#include <functional>

#include "engine/renderer/RenderCommand.h"

namespace duroz2d {

// A command whose drawing is a function: the renderer calls it, with the
// batched draws before it flushed, when it reaches the command.
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

    void init(float globalZOrder);
    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);
    // Calls func, when set.
    void execute();

    std::function<void()> func;
};

}  // namespace duroz2d

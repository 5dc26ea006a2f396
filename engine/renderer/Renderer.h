#pragma once

namespace duroz2d {

// Collects and runs a frame's render commands. The node tree hands it down
// through visit and draw; the drawing itself lives with the GL renderer.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
};

}  // namespace duroz2d

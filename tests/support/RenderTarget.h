#pragma once
#include <memory>

#include "tests/support/OffscreenGLContext.h"
#include "engine/base/GLTypes.h"
#include "engine/base/Types.h"

namespace duroz2d {
namespace test {

// A framebuffer with a colour texture of its own, bound and made the
// viewport while it lives, and the director's projection set to its pixels
// (origin bottom left, one unit a pixel) until the director goes. Needs a
// current GL context (OffscreenGLContext); valid() is false when the
// context offers no framebuffers.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool valid() const { return _valid; }
    void clear(const Color4F& color);
    // The pixel at (x, y), counted from the bottom left.
    Color4B pixel(int x, int y) const;

private:
    GLuint _texture = 0;
    GLuint _framebuffer = 0;
    bool _valid = false;
};

// An offscreen GL context with a render target of the size in it, the
// target going before the context.
class OffscreenFrame {
public:
    OffscreenFrame(int width, int height);
    ~OffscreenFrame();

    // Null when drawing can go ahead; otherwise why it cannot, for a skip.
    const char* unavailable() const;
    RenderTarget& target() { return *_target; }

private:
    OffscreenGLContext _context;
    std::unique_ptr<RenderTarget> _target;
};

// A GL texture of one pixel of the colour, nearest sampled; 0 without a context.
GLuint makeSolidTexture(const Color4B& color);

}  // namespace test
}  // namespace duroz2d

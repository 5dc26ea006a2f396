#include "tests/support/RenderTarget.h"

#include <GL/glew.h>

#include "engine/2d/Director.h"
#include "engine/math/Mat4.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {
namespace test {

RenderTarget::RenderTarget(int width, int height) {
    _texture = makeSolidTexture(Color4B(0, 0, 0, 0));
    GL::texImage2D(width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    _framebuffer = GL::genFramebuffer();
    GL::bindFramebuffer(_framebuffer);
    _valid = _framebuffer != 0 && GL::framebufferTexture2D(_texture);
    GL::viewport(0, 0, width, height);
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, static_cast<float>(width), 0, static_cast<float>(height), -1024, 1024,
                                      &projection);
    Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
}

RenderTarget::~RenderTarget() {
    GL::bindFramebuffer(0);
    GL::deleteFramebuffer(_framebuffer);
    // The director's projection stays: the tests end their director, and
    // asking for it here would make a new one after that.
    GL::deleteTexture(_texture);
}

void RenderTarget::clear(const Color4F& color) {
    GL::clearColor(color.r, color.g, color.b, color.a);
    GL::clear(GL_COLOR_BUFFER_BIT);
}

Color4B RenderTarget::pixel(int x, int y) const {
    GLubyte rgba[4] = {0, 0, 0, 0};
    GL::readPixels(x, y, 1, 1, rgba);
    return Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
}

OffscreenFrame::OffscreenFrame(int width, int height) {
    if (_context.available()) {
        _target = std::make_unique<RenderTarget>(width, height);
    }
}

OffscreenFrame::~OffscreenFrame() { _target.reset(); }

const char* OffscreenFrame::unavailable() const {
    if (!_context.available()) {
        return "no GL context on this display";
    }
    return _target->valid() ? nullptr : "no framebuffers in this GL context";
}

GLuint makeSolidTexture(const Color4B& color) {
    GLuint texture = GL::genTexture();
    GL::bindTexture2D(texture);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLubyte rgba[4] = {color.r, color.g, color.b, color.a};
    GL::pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL::texImage2D(1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

}  // namespace test
}  // namespace duroz2d

#pragma once
#include <GL/glew.h>

#include "engine/platform/OpenGL.h"

namespace duroz2d {

// A new 2D texture name that frames are drawn into: RGBA bytes of
// width x height from `pixels` (undefined where null), linear and clamped to
// its edges, left unbound. 0 when no name could be made (no context).
inline GLuint newRenderTargetTexture(int width, int height, const void* pixels) {
    const GLuint name = GL::genTexture();
    if (name != 0) {
        GL::bindTexture2D(name);
        GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GL::texImage2D(width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        GL::bindTexture2D(0);
    }
    return name;
}

}  // namespace duroz2d

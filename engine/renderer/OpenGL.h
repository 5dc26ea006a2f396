#pragma once
#include <cstddef>

#include "engine/base/GLTypes.h"

namespace duroz2d {
namespace GL {

// Every GL call of the engine goes through here. With no GL context
// current on the calling thread (unit tests, the resource loader's worker)
// each call does nothing and the queries answer 0, so code that makes
// textures runs, and can be tested, without a display.

// Whether a GL (GLX or EGL) context is current on this thread. The first
// call with a new context also loads the GL entry points through GLEW.
bool isContextCurrent();

void pixelStorei(GLenum name, GLint value);
// A new texture name; 0 without a context.
GLuint genTexture();
void deleteTexture(GLuint texture);
// Binds to GL_TEXTURE_2D of texture unit 0.
void bindTexture2D(GLuint texture);
void texParameteri(GLenum target, GLenum name, GLint value);
// Level 0 of the bound GL_TEXTURE_2D, border 0, the format also as the
// internal format.
void texImage2D(int width, int height, GLenum format, GLenum type, const void* pixels);
// Level 0 of the bound GL_TEXTURE_2D, border 0; GL reads exactly imageSize
// bytes. Skipped (and logged once) when the context offers no compressed
// textures.
// Mipmaps of the bound GL_TEXTURE_2D from its level 0; skipped where the
// context has no glGenerateMipmap (before GL 3.0 without the FBO extension).
void generateMipmap();

void compressedTexImage2D(GLenum internalFormat, int width, int height, size_t imageSize, const void* data);

}  // namespace GL
}  // namespace duroz2d

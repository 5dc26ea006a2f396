#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GLTypes.h"
#include "engine/platform/GLProgramTypes.h"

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

// ---- Shaders and programs ----
// Names are 0 and queries answer 0 (logs empty) without a context.
GLuint createShader(GLenum type);
void shaderSource(GLuint shader, const char* source);
void compileShader(GLuint shader);
GLint getShaderiv(GLuint shader, GLenum name);
std::string getShaderInfoLog(GLuint shader);
void deleteShader(GLuint shader);
GLuint createProgram();
void attachShader(GLuint program, GLuint shader);
void bindAttribLocation(GLuint program, GLuint index, const char* name);
void linkProgram(GLuint program);
GLint getProgramiv(GLuint program, GLenum name);
std::string getProgramInfoLog(GLuint program);
void deleteProgram(GLuint program);
// The program's active attributes and uniforms, empty without a context.
std::vector<VertexAttrib> getActiveAttribs(GLuint program);
std::vector<Uniform> getActiveUniforms(GLuint program);
// -1 without a context, as for a name the program does not use.
GLint getAttribLocation(GLuint program, const char* name);
GLint getUniformLocation(GLuint program, const char* name);

// ---- Uniforms of the program in use ----
void uniform1i(GLint location, GLint v0);
void uniformiv(GLint location, int width, const GLint* values, GLsizei count);
void uniformfv(GLint location, int width, const GLfloat* values, GLsizei count);
// Matrices of width 2, 3 or 4, column-major as the engine keeps them.
void uniformMatrixfv(GLint location, int width, const GLfloat* values, GLsizei count);

// ---- State ----
// The program that draws from here on.
void useProgram(GLuint program);
// Blending on with the factors, or off for (GL_ONE, GL_ZERO), which blends
// nothing.
void blendFunc(GLenum src, GLenum dst);
// Binds to GL_TEXTURE_2D of the texture unit (0 for GL_TEXTURE0).
void bindTexture2DN(GLuint textureUnit, GLuint texture);
// Enables the vertex attribute arrays whose bits are set, 1 << index, and
// disables the others.
void enableVertexAttribs(uint32_t flags);
// The states below are set on every call rather than remembered: a new
// context made where an ended one stood cannot be told apart, and a
// remembered state of the ended one would be wrong for it.
void enable(GLenum capability);
void disable(GLenum capability);
void depthMask(bool write);
void depthFunc(GLenum func);
void viewport(int x, int y, int width, int height);
void scissor(int x, int y, int width, int height);
void clearColor(float r, float g, float b, float a);
void clearDepth(double depth);
void clear(GLbitfield mask);
void lineWidth(float width);
void pointSize(float size);
GLenum getError();
// The largest side of a texture the GL takes (0 without a context).
int maxTextureSize();

// ---- Vertex data and draws ----
void bindBuffer(GLenum target, GLuint buffer);
// Points the attribute at client memory (with the array buffer 0) or at an
// offset into the bound array buffer. Arrays pointed at client memory are
// turned off by the next drawArrays or drawElements, once it has drawn.
void vertexAttribPointer(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride, const void* pointer);
// Points the attribute at an offset into the bound array buffer; with none
// bound it turns the attribute's array off instead (an offset is no address
// to read from) and says false.
bool vertexAttribBufferOffset(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride,
                              uintptr_t offset);
// Enables the position, colour and texture coordinate arrays alone and
// points them at interleaved client vertices: float positions of the size,
// byte colours, float texture coordinates at their offsets.
void pointInterleavedVertices(const void* vertices, GLsizei stride, GLint positionSize, size_t colorOffset,
                              size_t texCoordOffset);
void drawArrays(GLenum mode, GLint first, GLsizei count);
void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
// The same, for indices known to lie in [start, end]: the GL need not read
// them to find which vertices to fetch.
void drawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices);
// Hands what was drawn so far to the GL, which may go on with it while the
// caller does other work.
void flush();
// The RGBA bytes of one pixel of the bound read framebuffer.
void readPixels(int x, int y, int width, int height, void* rgba);

// ---- Framebuffers (tests and render targets) ----
GLuint genFramebuffer();
void deleteFramebuffer(GLuint framebuffer);
void bindFramebuffer(GLuint framebuffer);
// Attaches the texture as colour attachment 0; false when the framebuffer is
// not complete.
bool framebufferTexture2D(GLuint texture);
// The framebuffer bound now (0 without a context).
GLuint getFramebufferBinding();
// The viewport now, {x, y, width, height}; zeros without a context.
void getViewport(int viewport[4]);
// A depth-stencil renderbuffer of the size attached to the bound
// framebuffer; 0 without a context or without renderbuffers.
GLuint attachDepthStencilBuffer(int width, int height, GLenum format);
void deleteRenderbuffer(GLuint renderbuffer);

// ---- Stencil ----
// The stencil bits of the bound framebuffer (0 without a context).
int getStencilBits();
void stencilFunc(GLenum func, GLint ref, GLuint mask);
void stencilOp(GLenum fail, GLenum zfail, GLenum zpass);
void stencilMask(GLuint mask);
void colorMask(bool r, bool g, bool b, bool a);
void clearStencil(GLint stencil);
bool isEnabled(GLenum capability);

// Cube maps: the texture bound to the unit's cube target, and one face's
// image (face 0 to 5: +x, -x, +y, -y, +z, -z) into the bound cube texture.
void bindTextureCube(GLuint textureUnit, GLuint texture);
void texImageCubeFace(int face, int width, int height, GLenum format, GLenum type, const void* pixels);
// Which faces culling removes, and which winding faces the front.
void cullFace(GLenum mode);
void frontFace(GLenum mode);

}  // namespace GL
}  // namespace duroz2d

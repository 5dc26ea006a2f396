#pragma once

// The GL scalar types and the few constants the engine's records name, so
// that headers need not pull in a GL header. A GL header included first wins:
// its values are the same.

using GLenum = unsigned int;
using GLubyte = unsigned char;
using GLuint = unsigned int;
using GLint = int;
using GLfloat = float;
using GLsizei = int;
using GLbitfield = unsigned int;
using GLushort = unsigned short;
using GLboolean = unsigned char;
using GLvoid = void;

#ifndef GL_ZERO
#define GL_ZERO 0
#endif
#ifndef GL_ONE
#define GL_ONE 1
#endif
#ifndef GL_SRC_ALPHA
#define GL_SRC_ALPHA 0x0302
#endif
#ifndef GL_ONE_MINUS_SRC_ALPHA
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#endif
#ifndef GL_NEAREST
#define GL_NEAREST 0x2600
#endif
#ifndef GL_LINEAR
#define GL_LINEAR 0x2601
#endif
#ifndef GL_NEAREST_MIPMAP_NEAREST
#define GL_NEAREST_MIPMAP_NEAREST 0x2700
#endif
#ifndef GL_LINEAR_MIPMAP_NEAREST
#define GL_LINEAR_MIPMAP_NEAREST 0x2701
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

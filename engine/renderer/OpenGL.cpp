#include "engine/renderer/OpenGL.h"

// GLEW first: it refuses to follow another GL header.
#include <GL/glew.h>
#include <EGL/egl.h>
#include <GL/glx.h>

#include <limits>

#include "engine/base/Log.h"

namespace duroz2d {
namespace GL {

namespace {

// The context GLEW last loaded entry points for. GL contexts are per
// thread; the engine draws from its main thread only.
thread_local const void* t_loadedFor = nullptr;

const void* currentContext() {
    if (const void* glx = glXGetCurrentContext()) {
        return glx;
    }
    return eglGetCurrentContext();
}

}  // namespace

bool isContextCurrent() {
    const void* context = currentContext();
    if (!context) {
        return false;
    }
    if (context != t_loadedFor) {
        glewExperimental = GL_TRUE;
        GLenum status = glewInit();
        if (status != GLEW_OK && !glCompressedTexImage2D) {
            log("GL: GLEW could not load the GL entry points: %s",
                reinterpret_cast<const char*>(glewGetErrorString(status)));
        }
        t_loadedFor = context;
    }
    return true;
}

void pixelStorei(GLenum name, GLint value) {
    if (isContextCurrent()) {
        glPixelStorei(name, value);
    }
}

GLuint genTexture() {
    GLuint texture = 0;
    if (isContextCurrent()) {
        glGenTextures(1, &texture);
    }
    return texture;
}

void deleteTexture(GLuint texture) {
    if (texture == 0 || !isContextCurrent()) {
        return;
    }
    glDeleteTextures(1, &texture);
}

void bindTexture2D(GLuint texture) {
    // Bound every time: a context made anew at the address of an ended one
    // could not be told apart, so a remembered binding could be stale.
    if (!isContextCurrent()) {
        return;
    }
    if (glActiveTexture) {
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
}

void texParameteri(GLenum target, GLenum name, GLint value) {
    if (isContextCurrent()) {
        glTexParameteri(target, name, value);
    }
}

void texImage2D(int width, int height, GLenum format, GLenum type, const void* pixels) {
    if (isContextCurrent()) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, type, pixels);
    }
}

void generateMipmap() {
    if (!isContextCurrent()) {
        return;
    }
    if (glGenerateMipmap) {
        glGenerateMipmap(GL_TEXTURE_2D);
    } else if (glGenerateMipmapEXT) {
        glGenerateMipmapEXT(GL_TEXTURE_2D);
    }
}

void compressedTexImage2D(GLenum internalFormat, int width, int height, size_t imageSize, const void* data) {
    if (!isContextCurrent()) {
        return;
    }
    if (!glCompressedTexImage2D) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            log("GL: this context has no compressed textures");
        }
        return;
    }
    if (imageSize > static_cast<size_t>(std::numeric_limits<GLsizei>::max())) {
        log("GL: a compressed image of %zu bytes is too large to upload", imageSize);
        return;
    }
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, static_cast<GLsizei>(imageSize), data);
}

}  // namespace GL
}  // namespace duroz2d

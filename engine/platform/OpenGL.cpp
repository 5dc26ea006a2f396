#include "engine/platform/OpenGL.h"

// GLEW first: it refuses to follow another GL header.
#include <GL/glew.h>
#include <EGL/egl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <limits>

#include "engine/base/Log.h"

namespace duroz2d {
namespace GL {

namespace {

// The context GLEW last loaded entry points for. GL contexts are per
// thread; the engine draws from its main thread only.
thread_local const void* t_loadedFor = nullptr;

// The attribute arrays pointed at client memory since the last draw, one
// bit an index. Each draw turns them off again: the memory is the drawing
// object's, and a later draw of a script (which cannot point arrays at
// client memory) must never read it.
thread_local uint32_t t_clientArrays = 0;

#if defined(__SANITIZE_ADDRESS__)
// The GL driver that a context loads is unloaded again when its display
// closes, and the leak checker then sees the driver's own tables as leaks
// of a module it can no longer name. In sanitizer builds the drivers stay
// loaded once a context has loaded them, so their memory stays reachable.
void keepGLDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const size_t length = info->dlpi_name ? std::strlen(info->dlpi_name) : 0;
            if (length > 7 && std::strcmp(info->dlpi_name + length - 7, "_dri.so") == 0) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void keepGLDriversLoaded() {}
#endif

void releaseClientArrays() {
    for (GLuint index = 0; t_clientArrays != 0; ++index, t_clientArrays >>= 1) {
        if (t_clientArrays & 1u) {
            glDisableVertexAttribArray(index);
        }
    }
}

const void* currentContext() {
    if (const void* glx = glXGetCurrentContext()) {
        return glx;
    }
    return eglGetCurrentContext();
}

// GLVND, which Debian's GL goes through, keeps the thread's current GL
// binding where its dispatch entry reads it: null when no context of any
// API is current. Asking it costs a thread-local read, where asking GLX or
// EGL costs a system call (their fork check), and the engine asks before
// every GL call. Null without GLVND.
using DispatchStateQuery = const void* (*)();
DispatchStateQuery dispatchStateQuery() {
    static const DispatchStateQuery query =
        reinterpret_cast<DispatchStateQuery>(dlsym(RTLD_DEFAULT, "__glDispatchGetCurrentThreadState"));
    return query;
}

// The GLVND binding the last full check was made under.
thread_local const void* t_checkedBinding = nullptr;

}  // namespace

bool isContextCurrent() {
    const DispatchStateQuery query = dispatchStateQuery();
    const void* binding = query ? query() : nullptr;
    if (query) {
        if (!binding) {
            return false;
        }
        // GLVND hands out entry points that serve every context, so a
        // context made current under the binding already checked needs no
        // new load.
        if (binding == t_checkedBinding) {
            return true;
        }
    }
    const void* context = currentContext();
    if (!context) {
        return false;
    }
    t_checkedBinding = binding;
    if (context != t_loadedFor) {
        // The entry points of the extensions the context names, at half the
        // cost of GLEW's trying every one it knows; a context that names
        // none (a core profile) is tried for all of them after all.
        glewExperimental = GL_FALSE;
        GLenum status = glewInit();
        if (status != GLEW_OK) {
            glewExperimental = GL_TRUE;
            status = glewInit();
        }
        if (status != GLEW_OK && !glCompressedTexImage2D) {
            log("GL: GLEW could not load the GL entry points: %s",
                reinterpret_cast<const char*>(glewGetErrorString(status)));
        }
        t_loadedFor = context;
        keepGLDriversLoaded();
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

// ---- Shaders and programs ----

namespace {

// Info logs come with their length first; a log of one byte is its NUL.
template <class LengthQuery, class LogQuery>
std::string infoLog(GLuint object, LengthQuery lengthOf, LogQuery logOf) {
    GLint length = 0;
    lengthOf(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length), '\0');
    logOf(object, length, nullptr, &text[0]);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Reads the active attributes or uniforms of a linked program, whose GL
// queries share one shape.
template <class Record, class Query>
std::vector<Record> activeVariables(GLuint program, GLenum countName, GLenum maxLengthName, Query query) {
    std::vector<Record> records;
    GLint count = 0;
    GLint maxLength = 0;
    glGetProgramiv(program, countName, &count);
    glGetProgramiv(program, maxLengthName, &maxLength);
    std::vector<GLchar> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        Record record;
        GLint size = 0;
        GLenum type = 0;
        query(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size, &type, name.data());
        record.size = size;
        record.type = type;
        record.name = name.data();
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

GLuint createShader(GLenum type) { return isContextCurrent() ? glCreateShader(type) : 0; }

void shaderSource(GLuint shader, const char* source) {
    if (isContextCurrent()) {
        glShaderSource(shader, 1, &source, nullptr);
    }
}

void compileShader(GLuint shader) {
    if (isContextCurrent()) {
        glCompileShader(shader);
    }
}

GLint getShaderiv(GLuint shader, GLenum name) {
    GLint value = 0;
    if (shader != 0 && isContextCurrent()) {
        glGetShaderiv(shader, name, &value);
    }
    return value;
}

std::string getShaderInfoLog(GLuint shader) {
    if (shader == 0 || !isContextCurrent()) {
        return std::string();
    }
    return infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

void deleteShader(GLuint shader) {
    if (shader != 0 && isContextCurrent()) {
        glDeleteShader(shader);
    }
}

GLuint createProgram() { return isContextCurrent() ? glCreateProgram() : 0; }

void attachShader(GLuint program, GLuint shader) {
    if (isContextCurrent()) {
        glAttachShader(program, shader);
    }
}

void bindAttribLocation(GLuint program, GLuint index, const char* name) {
    if (isContextCurrent()) {
        glBindAttribLocation(program, index, name);
    }
}

void linkProgram(GLuint program) {
    if (isContextCurrent()) {
        glLinkProgram(program);
    }
}

GLint getProgramiv(GLuint program, GLenum name) {
    GLint value = 0;
    if (program != 0 && isContextCurrent()) {
        glGetProgramiv(program, name, &value);
    }
    return value;
}

std::string getProgramInfoLog(GLuint program) {
    if (program == 0 || !isContextCurrent()) {
        return std::string();
    }
    return infoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

void deleteProgram(GLuint program) {
    if (program != 0 && isContextCurrent()) {
        glDeleteProgram(program);
    }
}

std::vector<VertexAttrib> getActiveAttribs(GLuint program) {
    if (program == 0 || !isContextCurrent()) {
        return {};
    }
    auto attribs = activeVariables<VertexAttrib>(program, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH,
                                                 glGetActiveAttrib);
    for (VertexAttrib& attrib : attribs) {
        attrib.index = static_cast<GLuint>(glGetAttribLocation(program, attrib.name.c_str()));
    }
    return attribs;
}

std::vector<Uniform> getActiveUniforms(GLuint program) {
    if (program == 0 || !isContextCurrent()) {
        return {};
    }
    auto uniforms =
        activeVariables<Uniform>(program, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, glGetActiveUniform);
    for (Uniform& uniform : uniforms) {
        // Arrays are reported as "name[0]"; the program is asked by the bare name.
        auto bracket = uniform.name.find('[');
        if (bracket != std::string::npos) {
            uniform.name.resize(bracket);
        }
        uniform.location = glGetUniformLocation(program, uniform.name.c_str());
    }
    return uniforms;
}

GLint getAttribLocation(GLuint program, const char* name) {
    return program != 0 && isContextCurrent() ? glGetAttribLocation(program, name) : -1;
}

GLint getUniformLocation(GLuint program, const char* name) {
    return program != 0 && isContextCurrent() ? glGetUniformLocation(program, name) : -1;
}

// ---- Uniforms ----

void uniform1i(GLint location, GLint v0) {
    if (location >= 0 && isContextCurrent()) {
        glUniform1i(location, v0);
    }
}

void uniformiv(GLint location, int width, const GLint* values, GLsizei count) {
    if (location < 0 || !isContextCurrent()) {
        return;
    }
    switch (width) {
        case 1: glUniform1iv(location, count, values); break;
        case 2: glUniform2iv(location, count, values); break;
        case 3: glUniform3iv(location, count, values); break;
        case 4: glUniform4iv(location, count, values); break;
        default: log("GL: no integer uniform of width %d", width);
    }
}

void uniformfv(GLint location, int width, const GLfloat* values, GLsizei count) {
    if (location < 0 || !isContextCurrent()) {
        return;
    }
    switch (width) {
        case 1: glUniform1fv(location, count, values); break;
        case 2: glUniform2fv(location, count, values); break;
        case 3: glUniform3fv(location, count, values); break;
        case 4: glUniform4fv(location, count, values); break;
        default: log("GL: no float uniform of width %d", width);
    }
}

void uniformMatrixfv(GLint location, int width, const GLfloat* values, GLsizei count) {
    if (location < 0 || !isContextCurrent()) {
        return;
    }
    switch (width) {
        case 2: glUniformMatrix2fv(location, count, GL_FALSE, values); break;
        case 3: glUniformMatrix3fv(location, count, GL_FALSE, values); break;
        case 4: glUniformMatrix4fv(location, count, GL_FALSE, values); break;
        default: log("GL: no matrix uniform of width %d", width);
    }
}

// ---- State ----

void useProgram(GLuint program) {
    if (isContextCurrent()) {
        glUseProgram(program);
    }
}

void blendFunc(GLenum src, GLenum dst) {
    if (!isContextCurrent()) {
        return;
    }
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(src, dst);
}

void bindTexture2DN(GLuint textureUnit, GLuint texture) {
    if (!isContextCurrent()) {
        return;
    }
    if (glActiveTexture) {
        glActiveTexture(GL_TEXTURE0 + textureUnit);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (glActiveTexture && textureUnit != 0) {
        // Texture uploads bind unit 0 without choosing it.
        glActiveTexture(GL_TEXTURE0);
    }
}

void enableVertexAttribs(uint32_t flags) {
    if (!isContextCurrent()) {
        return;
    }
    // Every context has at least 16 attributes.
    for (GLuint index = 0; index < 16; ++index) {
        if (flags & (1u << index)) {
            glEnableVertexAttribArray(index);
        } else {
            glDisableVertexAttribArray(index);
        }
    }
}

void enable(GLenum capability) {
    if (isContextCurrent()) {
        glEnable(capability);
    }
}

void disable(GLenum capability) {
    if (isContextCurrent()) {
        glDisable(capability);
    }
}

void depthMask(bool write) {
    if (isContextCurrent()) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void depthFunc(GLenum func) {
    if (isContextCurrent()) {
        glDepthFunc(func);
    }
}

void viewport(int x, int y, int width, int height) {
    if (isContextCurrent()) {
        glViewport(x, y, width, height);
    }
}

void scissor(int x, int y, int width, int height) {
    if (isContextCurrent()) {
        glScissor(x, y, width, height);
    }
}

void clearColor(float r, float g, float b, float a) {
    if (isContextCurrent()) {
        glClearColor(r, g, b, a);
    }
}

void clearDepth(double depth) {
    if (isContextCurrent()) {
        glClearDepth(depth);
    }
}

void clear(GLbitfield mask) {
    if (isContextCurrent()) {
        glClear(mask);
    }
}

void lineWidth(float width) {
    if (isContextCurrent()) {
        glLineWidth(width);
    }
}

void pointSize(float size) {
    if (isContextCurrent()) {
        glPointSize(size);
    }
}

GLenum getError() { return isContextCurrent() ? glGetError() : GL_NO_ERROR; }

int maxTextureSize() {
    GLint size = 0;
    if (isContextCurrent()) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    }
    return size;
}

// ---- Vertex data and draws ----

void bindBuffer(GLenum target, GLuint buffer) {
    if (isContextCurrent()) {
        glBindBuffer(target, buffer);
    }
}

void vertexAttribPointer(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride, const void* pointer) {
    if (!isContextCurrent()) {
        return;
    }
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    if (arrayBuffer == 0 && index < 32) {
        t_clientArrays |= 1u << index;
    }
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
}

bool vertexAttribBufferOffset(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride,
                              uintptr_t offset) {
    if (!isContextCurrent()) {
        return false;
    }
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    if (arrayBuffer == 0) {
        glDisableVertexAttribArray(index);
        return false;
    }
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    return true;
}

void pointInterleavedVertices(const void* vertices, GLsizei stride, GLint positionSize, size_t colorOffset,
                              size_t texCoordOffset) {
    if (!isContextCurrent()) {
        return;
    }
    // The fixed indices every program binds: position, colour, texture coordinate.
    const auto* data = static_cast<const unsigned char*>(vertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    enableVertexAttribs((1u << 0) | (1u << 1) | (1u << 2));
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, data);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, data + colorOffset);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, data + texCoordOffset);
    t_clientArrays |= (1u << 0) | (1u << 1) | (1u << 2);
}

void drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (!isContextCurrent()) {
        return;
    }
    if (count > 0) {
        glDrawArrays(mode, first, count);
    }
    releaseClientArrays();
}

void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (!isContextCurrent()) {
        return;
    }
    if (count > 0) {
        glDrawElements(mode, count, type, indices);
    }
    releaseClientArrays();
}

void drawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {
    if (!isContextCurrent()) {
        return;
    }
    if (count > 0) {
        glDrawRangeElements(mode, start, end, count, type, indices);
    }
    releaseClientArrays();
}

void flush() {
    if (isContextCurrent()) {
        glFlush();
    }
}

void readPixels(int x, int y, int width, int height, void* rgba) {
    if (isContextCurrent()) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
}

// ---- Framebuffers ----

GLuint genFramebuffer() {
    GLuint framebuffer = 0;
    if (isContextCurrent() && glGenFramebuffers) {
        glGenFramebuffers(1, &framebuffer);
    }
    return framebuffer;
}

void deleteFramebuffer(GLuint framebuffer) {
    if (framebuffer != 0 && isContextCurrent() && glDeleteFramebuffers) {
        glDeleteFramebuffers(1, &framebuffer);
    }
}

void bindFramebuffer(GLuint framebuffer) {
    if (isContextCurrent() && glBindFramebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
}

bool framebufferTexture2D(GLuint texture) {
    if (!isContextCurrent() || !glFramebufferTexture2D) {
        return false;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GLuint getFramebufferBinding() {
    GLint bound = 0;
    if (isContextCurrent()) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    }
    return static_cast<GLuint>(bound);
}

void getViewport(int viewport[4]) {
    GLint values[4] = {0, 0, 0, 0};
    if (isContextCurrent()) {
        glGetIntegerv(GL_VIEWPORT, values);
    }
    for (int i = 0; i < 4; ++i) {
        viewport[i] = values[i];
    }
}

GLuint attachDepthStencilBuffer(int width, int height, GLenum format) {
    if (!isContextCurrent() || !glGenRenderbuffers) {
        return 0;
    }
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    if (format == GL_DEPTH24_STENCIL8) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffer);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return buffer;
}

void deleteRenderbuffer(GLuint renderbuffer) {
    if (renderbuffer != 0 && isContextCurrent() && glDeleteRenderbuffers) {
        glDeleteRenderbuffers(1, &renderbuffer);
    }
}

int getStencilBits() {
    GLint bits = 0;
    if (isContextCurrent()) {
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        glGetError();  // core profiles refuse the query; they answer 0 then
    }
    return bits;
}

void stencilFunc(GLenum func, GLint ref, GLuint mask) {
    if (isContextCurrent()) {
        glStencilFunc(func, ref, mask);
    }
}

void stencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
    if (isContextCurrent()) {
        glStencilOp(fail, zfail, zpass);
    }
}

void stencilMask(GLuint mask) {
    if (isContextCurrent()) {
        glStencilMask(mask);
    }
}

void colorMask(bool r, bool g, bool b, bool a) {
    if (isContextCurrent()) {
        glColorMask(r, g, b, a);
    }
}

void clearStencil(GLint stencil) {
    if (isContextCurrent()) {
        glClearStencil(stencil);
    }
}

bool isEnabled(GLenum capability) { return isContextCurrent() && glIsEnabled(capability) == GL_TRUE; }

void bindTextureCube(GLuint textureUnit, GLuint texture) {
    if (!isContextCurrent()) {
        return;
    }
    if (glActiveTexture) {
        glActiveTexture(GL_TEXTURE0 + textureUnit);
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    if (glActiveTexture && textureUnit != 0) {
        glActiveTexture(GL_TEXTURE0);
    }
}

void texImageCubeFace(int face, int width, int height, GLenum format, GLenum type, const void* pixels) {
    if (isContextCurrent() && face >= 0 && face < 6) {
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, static_cast<GLint>(format), width,
                     height, 0, format, type, pixels);
    }
}

void cullFace(GLenum mode) {
    if (isContextCurrent()) {
        glCullFace(mode);
    }
}

void frontFace(GLenum mode) {
    if (isContextCurrent()) {
        glFrontFace(mode);
    }
}

}  // namespace GL
}  // namespace duroz2d

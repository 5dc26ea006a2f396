// The functions of module "gl" that pass arrays to GL or answer results of
// variable size. An array argument is a count and a table; the native array
// holds at least what GL reads for the other arguments, the part beyond
// the table's elements zero-filled, so a short table never lets GL read
// past it.
#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "bindings/gl/ManualGlArguments.h"
#include "bindings/gl/ManualModule.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {
namespace gl {

namespace {

// A zero-filled native array; empty when the size is refused.
class NativeArray {
public:
    // count elements of elementSize, or more when GL reads more (atLeast
    // bytes).
    NativeArray(int64_t count, size_t elementSize, size_t atLeast = 0) {
        size_t bytes = 0;
        if (!arrayBytes(count, elementSize, &bytes)) {
            return;
        }
        bytes = std::max(bytes, atLeast);
        if (bytes > kMaxArrayBytes) {
            return;
        }
        _bytes.reset(new (std::nothrow) unsigned char[std::max<size_t>(bytes, 1)]());
        _size = _bytes ? bytes : 0;
    }

    explicit operator bool() const { return _bytes != nullptr; }
    size_t size() const { return _size; }
    template <class T>
    T* as() {
        return reinterpret_cast<T*>(_bytes.get());
    }

private:
    std::unique_ptr<unsigned char[]> _bytes;
    size_t _size = 0;
};

// Elements 1 .. count of the table at `table`, converted; a missing or
// non-numeric element reads 0. A table without a metatable is read raw,
// which gives the same values faster.
template <class T, class Convert>
void fillFromTable(lua_State* L, int table, int64_t count, T* out, Convert convert) {
    if (!lua_istable(L, table)) {
        return;
    }
    const bool raw = !lua_getmetatable(L, table);
    if (!raw) {
        lua_pop(L, 1);
    }
    for (int64_t i = 1; i <= count; ++i) {
        double value = 0;
        if (raw) {
            lua_rawgeti(L, table, static_cast<int>(i));
            value = lua_tonumber(L, -1);
            lua_pop(L, 1);
        } else {
            value = tolua_tofieldnumber(L, table, static_cast<int>(i), 0);
        }
        out[i - 1] = convert(value);
    }
}

float asFloat(double v) { return toFloat(v); }
GLint asInt(double v) { return toSigned(v); }
GLubyte asByte(double v) { return static_cast<GLubyte>(toSigned(v) & 0xff); }
GLushort asUshort(double v) { return static_cast<GLushort>(toSigned(v) & 0xffff); }
GLuint asUint(double v) { return toUnsigned(v); }

int64_t atLeastZero(int64_t value) { return value > 0 ? value : 0; }

// Bytes a pixel of the format and type takes; for pairs GL does not know,
// the most any takes, so the array is never short.
size_t pixelBytes(GLenum format, GLenum type) {
    switch (type) {
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_5_5_5_1: return 2;
        case GL_UNSIGNED_INT_8_8_8_8:
        case GL_UNSIGNED_INT_8_8_8_8_REV:
        case GL_UNSIGNED_INT_10_10_10_2:
        case GL_UNSIGNED_INT_2_10_10_10_REV:
        case GL_UNSIGNED_INT_24_8: return 4;
        case GL_FLOAT_32_UNSIGNED_INT_24_8_REV: return 8;
        default: break;
    }
    size_t component = 0;
    switch (type) {
        case GL_UNSIGNED_BYTE:
        case GL_BYTE: component = 1; break;
        case GL_UNSIGNED_SHORT:
        case GL_SHORT:
        case GL_HALF_FLOAT: component = 2; break;
        case GL_UNSIGNED_INT:
        case GL_INT:
        case GL_FLOAT: component = 4; break;
        default: return 16;
    }
    switch (format) {
        case GL_ALPHA:
        case GL_LUMINANCE:
        case GL_RED:
        case GL_GREEN:
        case GL_BLUE:
        case GL_DEPTH_COMPONENT:
        case GL_STENCIL_INDEX: return component;
        case GL_LUMINANCE_ALPHA:
        case GL_RG: return 2 * component;
        case GL_RGB:
        case GL_BGR: return 3 * component;
        default: return 4 * component;
    }
}

// The bytes GL touches for a width x height rectangle under the pixel
// store state of the direction (unpack for uploads, pack for read-back):
// rows padded to the alignment, with the row length and skips it sets.
// SIZE_MAX, which no array takes, beyond the cap.
size_t rectangleBytes(int32_t width, int32_t height, GLenum format, GLenum type, bool unpack) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    GLint alignment = 4;
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint skipPixels = 0;
    glGetIntegerv(unpack ? GL_UNPACK_ALIGNMENT : GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(unpack ? GL_UNPACK_ROW_LENGTH : GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(unpack ? GL_UNPACK_SKIP_ROWS : GL_PACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(unpack ? GL_UNPACK_SKIP_PIXELS : GL_PACK_SKIP_PIXELS, &skipPixels);
    const uint64_t pixel = pixelBytes(format, type);
    const uint64_t rowPixels = static_cast<uint64_t>(std::max<GLint>(rowLength, 0) > 0 ? rowLength : width);
    const uint64_t align = static_cast<uint64_t>(std::max<GLint>(alignment, 1));
    const uint64_t stride = (rowPixels * pixel + align - 1) / align * align;
    const uint64_t rows = static_cast<uint64_t>(height) + static_cast<uint64_t>(std::max<GLint>(skipRows, 0));
    const uint64_t extra = (static_cast<uint64_t>(std::max<GLint>(skipPixels, 0)) + static_cast<uint64_t>(width)) * pixel;
    const uint64_t bytes = rows * stride + extra;
    return bytes > kMaxArrayBytes ? SIZE_MAX : static_cast<size_t>(bytes);
}

// ---- Arrays to GL ----

int bufferData(lua_State* L) {
    checkArguments(L, "UITU", "glBufferData");
    const GLenum target = unsignedAt(L, 1);
    const int32_t count = signedAt(L, 2);
    const GLenum usage = unsignedAt(L, 4);
    NativeArray data(count, sizeof(GLfloat));
    if (!data) {
        return 0;
    }
    fillFromTable(L, 3, count, data.as<GLfloat>(), asFloat);
    if (GL::isContextCurrent() && glBufferData) {
        glBufferData(target, static_cast<GLsizeiptr>(count) * 4, data.as<GLfloat>(), usage);
    }
    return 0;
}

int bufferSubData(lua_State* L) {
    checkArguments(L, "UIIT", "glBufferSubData");
    const GLenum target = unsignedAt(L, 1);
    const int32_t offset = signedAt(L, 2);
    const int32_t count = signedAt(L, 3);
    NativeArray data(count, sizeof(GLfloat));
    if (!data) {
        return 0;
    }
    fillFromTable(L, 4, count, data.as<GLfloat>(), asFloat);
    if (GL::isContextCurrent() && glBufferSubData) {
        glBufferSubData(target, static_cast<GLintptr>(offset) * 4, static_cast<GLsizeiptr>(count) * 4,
                        data.as<GLfloat>());
    }
    return 0;
}

// "compressedTexImage2D" and "compressedTexSubImage2D": count floats from
// the table, in an array of at least imageSize bytes.
int compressedUpload(lua_State* L, bool sub) {
    checkArguments(L, sub ? "UIIIIIUIIT" : "UIUIIIIIT", sub ? "glCompressedTexSubImage2D" : "glCompressedTexImage2D");
    const int table = sub ? 10 : 9;
    const int32_t imageSize = signedAt(L, table - 2);
    const int32_t count = signedAt(L, table - 1);
    NativeArray data(count, sizeof(GLfloat), static_cast<size_t>(atLeastZero(imageSize)));
    if (!data) {
        return 0;
    }
    fillFromTable(L, table, count, data.as<GLfloat>(), asFloat);
    if (!GL::isContextCurrent()) {
        return 0;
    }
    if (sub && glCompressedTexSubImage2D) {
        glCompressedTexSubImage2D(unsignedAt(L, 1), signedAt(L, 2), signedAt(L, 3), signedAt(L, 4), signedAt(L, 5),
                                  signedAt(L, 6), unsignedAt(L, 7), imageSize, data.as<GLfloat>());
    } else if (!sub && glCompressedTexImage2D) {
        glCompressedTexImage2D(unsignedAt(L, 1), signedAt(L, 2), unsignedAt(L, 3), signedAt(L, 4), signedAt(L, 5),
                               signedAt(L, 6), imageSize, data.as<GLfloat>());
    }
    return 0;
}

int compressedTexImage2D(lua_State* L) { return compressedUpload(L, false); }
int compressedTexSubImage2D(lua_State* L) { return compressedUpload(L, true); }

// "_texImage2D" and "_texSubImage2D": count bytes from the table, in an
// array as large as the rectangle GL unpacks.
int texImage(lua_State* L, bool sub) {
    checkArguments(L, "UIIIIIUUUT", sub ? "glTexSubImage2D" : "glTexImage2D");
    // The sub-upload has an x and a y offset where the upload has its
    // internal format: its size comes one argument later.
    const int32_t width = signedAt(L, sub ? 5 : 4);
    const int32_t height = signedAt(L, sub ? 6 : 5);
    const GLenum format = unsignedAt(L, 7);
    const GLenum type = unsignedAt(L, 8);
    const uint32_t count = unsignedAt(L, 9);
    const bool current = GL::isContextCurrent();
    const size_t rectangle = current ? rectangleBytes(width, height, format, type, true) : 0;
    NativeArray data(count, 1, rectangle);
    if (!data) {
        return 0;
    }
    fillFromTable(L, 10, count, data.as<GLubyte>(), asByte);
    if (!current) {
        return 0;
    }
    if (sub) {
        glTexSubImage2D(unsignedAt(L, 1), signedAt(L, 2), signedAt(L, 3), signedAt(L, 4), width, height, format, type,
                        data.as<GLubyte>());
    } else {
        glTexImage2D(unsignedAt(L, 1), signedAt(L, 2), signedAt(L, 3), width, height, signedAt(L, 6), format, type,
                     data.as<GLubyte>());
    }
    return 0;
}

int texImage2D(lua_State* L) { return texImage(L, false); }
int texSubImage2D(lua_State* L) { return texImage(L, true); }

template <class T>
void drawIndices(lua_State* L, GLenum mode, int32_t count, GLenum type, uint32_t n, T (*convert)(double)) {
    NativeArray indices(std::max<int64_t>(n, atLeastZero(count)), sizeof(T));
    if (!indices) {
        return;
    }
    fillFromTable(L, 5, n, indices.as<T>(), convert);
    // The table is what the script draws from: a bound element buffer
    // would make GL take its address as an offset.
    GLint bound = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    if (bound != 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    glDrawElements(mode, count, type, indices.as<T>());
    if (bound != 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(bound));
    }
}

int drawElements(lua_State* L) {
    checkArguments(L, "UIUUt", "glDrawElements");
    const GLenum mode = unsignedAt(L, 1);
    const int32_t count = signedAt(L, 2);
    const GLenum type = unsignedAt(L, 3);
    const uint32_t n = unsignedAt(L, 4);
    if ((type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT) ||
        !GL::isContextCurrent()) {
        return 0;
    }
    if (n == 0) {
        // Offset 0 into the bound element buffer; without one GL would
        // read indices at address 0.
        GLint bound = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
        if (bound != 0) {
            glDrawElements(mode, count, type, nullptr);
        }
        return 0;
    }
    switch (type) {
        case GL_UNSIGNED_BYTE: drawIndices<GLubyte>(L, mode, count, type, n, asByte); break;
        case GL_UNSIGNED_SHORT: drawIndices<GLushort>(L, mode, count, type, n, asUshort); break;
        default: drawIndices<GLuint>(L, mode, count, type, n, asUint); break;
    }
    return 0;
}

// uniform<Width>fv and uniform<Width>iv: location, GL's vector count, the
// table's count n, the table.
template <class T, int Width>
int uniformVector(lua_State* L, const char* glName, void (*const* entry)(GLint, GLsizei, const T*),
                  T (*convert)(double)) {
    checkArguments(L, "IIIT", glName);
    const GLint location = signedAt(L, 1);
    const int32_t count = signedAt(L, 2);
    const int32_t n = signedAt(L, 3);
    const int64_t read = std::max<int64_t>(n, atLeastZero(count) * Width);
    NativeArray values(n < 0 ? n : read, sizeof(T));
    if (!values) {
        return 0;
    }
    fillFromTable(L, 4, n, values.as<T>(), convert);
    if (GL::isContextCurrent() && *entry) {
        (*entry)(location, count, values.as<T>());
    }
    return 0;
}


int uniform1fv(lua_State* L) { return uniformVector<GLfloat, 1>(L, "glUniform1fv", &__glewUniform1fv, asFloat); }
int uniform2fv(lua_State* L) { return uniformVector<GLfloat, 2>(L, "glUniform2fv", &__glewUniform2fv, asFloat); }
int uniform3fv(lua_State* L) { return uniformVector<GLfloat, 3>(L, "glUniform3fv", &__glewUniform3fv, asFloat); }
int uniform4fv(lua_State* L) { return uniformVector<GLfloat, 4>(L, "glUniform4fv", &__glewUniform4fv, asFloat); }
int uniform1iv(lua_State* L) { return uniformVector<GLint, 1>(L, "glUniform1iv", &__glewUniform1iv, asInt); }
int uniform2iv(lua_State* L) { return uniformVector<GLint, 2>(L, "glUniform2iv", &__glewUniform2iv, asInt); }
int uniform3iv(lua_State* L) { return uniformVector<GLint, 3>(L, "glUniform3iv", &__glewUniform3iv, asInt); }
int uniform4iv(lua_State* L) { return uniformVector<GLint, 4>(L, "glUniform4iv", &__glewUniform4iv, asInt); }

// uniformMatrix<N>fv: one matrix of N x N floats; transpose a number (2, 3)
// or a Lua boolean (4).
template <int N>
int uniformMatrix(lua_State* L, const char* kinds, const char* glName,
                  void (*const* entry)(GLint, GLsizei, GLboolean, const GLfloat*)) {
    checkArguments(L, kinds, glName);
    const GLint location = signedAt(L, 1);
    const GLboolean transpose =
        kinds[1] == 'Z' ? (lua_toboolean(L, 2) ? GL_TRUE : GL_FALSE) : toBooleanByte(numberAt(L, 2));
    const int32_t n = signedAt(L, 3);
    NativeArray values(n < 0 ? n : std::max<int64_t>(n, N * N), sizeof(GLfloat));
    if (!values) {
        return 0;
    }
    fillFromTable(L, 4, n, values.as<GLfloat>(), asFloat);
    if (GL::isContextCurrent() && *entry) {
        (*entry)(location, 1, transpose, values.as<GLfloat>());
    }
    return 0;
}

int uniformMatrix2fv(lua_State* L) { return uniformMatrix<2>(L, "IBIT", "glUniformMatrix2fv", &__glewUniformMatrix2fv); }
int uniformMatrix3fv(lua_State* L) { return uniformMatrix<3>(L, "IBIT", "glUniformMatrix3fv", &__glewUniformMatrix3fv); }
int uniformMatrix4fv(lua_State* L) { return uniformMatrix<4>(L, "IZIT", "glUniformMatrix4fv", &__glewUniformMatrix4fv); }

template <int Width>
int vertexAttribVector(lua_State* L, const char* glName, void (*const* entry)(GLuint, const GLfloat*)) {
    checkArguments(L, "IIT", glName);
    const GLuint index = static_cast<GLuint>(signedAt(L, 1));
    const int32_t n = signedAt(L, 2);
    NativeArray values(n < 0 ? n : std::max<int64_t>(n, Width), sizeof(GLfloat));
    if (!values) {
        return 0;
    }
    fillFromTable(L, 3, n, values.as<GLfloat>(), asFloat);
    if (GL::isContextCurrent() && *entry) {
        (*entry)(index, values.as<GLfloat>());
    }
    return 0;
}

int vertexAttrib1fv(lua_State* L) { return vertexAttribVector<1>(L, "glVertexAttrib1fv", &__glewVertexAttrib1fv); }
int vertexAttrib2fv(lua_State* L) { return vertexAttribVector<2>(L, "glVertexAttrib2fv", &__glewVertexAttrib2fv); }
int vertexAttrib3fv(lua_State* L) { return vertexAttribVector<3>(L, "glVertexAttrib3fv", &__glewVertexAttrib3fv); }
int vertexAttrib4fv(lua_State* L) { return vertexAttribVector<4>(L, "glVertexAttrib4fv", &__glewVertexAttrib4fv); }

// ---- Results of variable size ----

int getSupportedExtensions(lua_State* L) {
    checkArguments(L, "", "glGetSupportedExtensions");
    const GLubyte* text = GL::isContextCurrent() ? glGetString(GL_EXTENSIONS) : nullptr;
    lua_newtable(L);
    if (!text) {
        return 1;
    }
    int index = 1;
    for (const std::string& name : splitExtensions(reinterpret_cast<const char*>(text))) {
        lua_pushstring(L, name.c_str());
        lua_rawseti(L, -2, index++);
    }
    return 1;
}

int readPixels(lua_State* L) {
    checkArguments(L, "IIIIUUI", "glReadPixels");
    const int32_t width = signedAt(L, 3);
    const int32_t height = signedAt(L, 4);
    const GLenum format = unsignedAt(L, 5);
    const GLenum type = unsignedAt(L, 6);
    const int32_t count = signedAt(L, 7);
    const bool current = GL::isContextCurrent();
    const size_t rectangle = current ? rectangleBytes(width, height, format, type, false) : 0;
    NativeArray pixels(count, 1, rectangle);
    if (!pixels) {
        return 0;
    }
    if (current) {
        glReadPixels(signedAt(L, 1), signedAt(L, 2), width, height, format, type, pixels.as<GLubyte>());
    }
    lua_createtable(L, count, 0);
    const GLubyte* bytes = pixels.as<GLubyte>();
    for (int32_t i = 0; i < count; ++i) {
        lua_pushnumber(L, bytes[i]);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

GLint programValue(GLuint program, GLenum name) {
    GLint value = 0;
    if (glGetProgramiv) {
        glGetProgramiv(program, name, &value);
    }
    return value;
}

GLint shaderValue(GLuint shader, GLenum name) {
    GLint value = 0;
    if (glGetShaderiv) {
        glGetShaderiv(shader, name, &value);
    }
    return value;
}

// A buffer of length + 1 zeroed characters: whatever GL writes into the
// first `length`, it reads back as a string that ends inside it.
std::unique_ptr<GLchar[]> nameBuffer(GLint length) {
    return std::unique_ptr<GLchar[]>(new GLchar[static_cast<size_t>(std::max<GLint>(length, 0)) + 1]());
}

using ActiveQuery = void (*)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);

int activeVariable(lua_State* L, const char* glName, GLenum maxLengthName, ActiveQuery* entry) {
    checkArguments(L, "UU", glName);
    const GLuint program = unsignedAt(L, 1);
    const GLuint index = unsignedAt(L, 2);
    GLint size = -1;
    GLenum type = static_cast<GLenum>(-1);
    std::unique_ptr<GLchar[]> name;
    if (GL::isContextCurrent() && *entry) {
        const GLint length = programValue(program, maxLengthName);
        name = nameBuffer(length);
        (*entry)(program, index, std::max<GLint>(length, 0), nullptr, &size, &type, name.get());
    }
    lua_pushnumber(L, size);
    lua_pushnumber(L, type);
    lua_pushstring(L, name ? name.get() : "");
    return 3;
}

int getActiveAttrib(lua_State* L) {
    return activeVariable(L, "glGetActiveAttrib", GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &__glewGetActiveAttrib);
}

int getActiveUniform(lua_State* L) {
    return activeVariable(L, "glGetActiveUniform", GL_ACTIVE_UNIFORM_MAX_LENGTH, &__glewGetActiveUniform);
}

int getAttachedShaders(lua_State* L) {
    checkArguments(L, "U", "glGetAttachedShaders");
    const GLuint program = unsignedAt(L, 1);
    std::vector<GLuint> shaders;
    if (GL::isContextCurrent() && glGetAttachedShaders) {
        shaders.assign(static_cast<size_t>(std::max<GLint>(programValue(program, GL_ATTACHED_SHADERS), 0)), 0);
        GLsizei written = 0;
        glGetAttachedShaders(program, static_cast<GLsizei>(shaders.size()), &written, shaders.data());
    }
    lua_createtable(L, static_cast<int>(shaders.size()), 0);
    for (size_t i = 0; i < shaders.size(); ++i) {
        lua_pushnumber(L, shaders[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// An info log or a shader's source: its length first, then the text.
int objectText(lua_State* L, const char* glName, GLint (*lengthOf)(GLuint, GLenum), GLenum lengthName,
               void (*const* entry)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    checkArguments(L, "U", glName);
    const GLuint object = unsignedAt(L, 1);
    std::unique_ptr<GLchar[]> text;
    if (GL::isContextCurrent() && *entry) {
        const GLint length = lengthOf(object, lengthName);
        text = nameBuffer(length);
        (*entry)(object, std::max<GLint>(length, 0), nullptr, text.get());
    }
    lua_pushstring(L, text ? text.get() : "");
    return 1;
}

int getProgramInfoLog(lua_State* L) {
    return objectText(L, "glGetProgramInfoLog", programValue, GL_INFO_LOG_LENGTH, &__glewGetProgramInfoLog);
}

int getShaderInfoLog(lua_State* L) {
    return objectText(L, "glGetShaderInfoLog", shaderValue, GL_INFO_LOG_LENGTH, &__glewGetShaderInfoLog);
}

int getShaderSource(lua_State* L) {
    return objectText(L, "glGetShaderSource", shaderValue, GL_SHADER_SOURCE_LENGTH, &__glewGetShaderSource);
}

// The type of the active uniform at the location: the one whose own
// location, or that of one of its array elements, is it. -1 for none.
GLenum uniformTypeAt(GLuint program, GLint location) {
    if (location < 0 || !glGetActiveUniform || !glGetUniformLocation) {
        return static_cast<GLenum>(-1);
    }
    const GLint count = programValue(program, GL_ACTIVE_UNIFORMS);
    const GLint length = programValue(program, GL_ACTIVE_UNIFORM_MAX_LENGTH);
    std::unique_ptr<GLchar[]> name = nameBuffer(length);
    for (GLint index = 0; index < count; ++index) {
        GLint size = -1;
        GLenum type = static_cast<GLenum>(-1);
        std::memset(name.get(), 0, static_cast<size_t>(std::max<GLint>(length, 0)) + 1);
        glGetActiveUniform(program, static_cast<GLuint>(index), std::max<GLint>(length, 0), nullptr, &size, &type,
                           name.get());
        std::string base(name.get());
        if (glGetUniformLocation(program, base.c_str()) == location) {
            return type;
        }
        const size_t bracket = base.find('[');
        if (size <= 1 || bracket == std::string::npos) {
            continue;
        }
        base.resize(bracket);
        for (GLint element = 1; element < size; ++element) {
            const std::string elementName = base + "[" + std::to_string(element) + "]";
            if (glGetUniformLocation(program, elementName.c_str()) == location) {
                return type;
            }
        }
    }
    return static_cast<GLenum>(-1);
}

int getUniform(lua_State* L) {
    checkArguments(L, "UU", "glGetUniformfv");
    const GLuint program = unsignedAt(L, 1);
    const GLint location = static_cast<GLint>(unsignedAt(L, 2));
    const GLenum type = GL::isContextCurrent() ? uniformTypeAt(program, location) : static_cast<GLenum>(-1);
    int components = 0;
    bool floats = true;
    switch (type) {
        case GL_FLOAT: components = 1; break;
        case GL_FLOAT_VEC2: components = 2; break;
        case GL_FLOAT_VEC3: components = 3; break;
        case GL_FLOAT_VEC4:
        case GL_FLOAT_MAT2: components = 4; break;
        case GL_FLOAT_MAT3: components = 9; break;
        case GL_FLOAT_MAT4: components = 16; break;
        case GL_INT: components = 1, floats = false; break;
        case GL_INT_VEC2: components = 2, floats = false; break;
        case GL_INT_VEC3: components = 3, floats = false; break;
        case GL_INT_VEC4: components = 4, floats = false; break;
        default: {
            // A record of zeros names argument #0, which tolua++ reads in
            // the slot just above the top: a nil left there keeps the text
            // the same whatever the stack held before.
            tolua_Error err;
            std::memset(&err, 0, sizeof err);
            lua_pushnil(L);
            lua_pop(L, 1);
            tolua_error(L, "#ferror in function 'glGetUniformfv'.", &err);
            return 0;
        }
    }
    lua_createtable(L, components, 0);
    if (floats) {
        GLfloat values[16] = {};
        if (glGetUniformfv) {
            glGetUniformfv(program, location, values);
        }
        for (int i = 0; i < components; ++i) {
            lua_pushnumber(L, values[i]);
            lua_rawseti(L, -2, i + 1);
        }
    } else {
        GLint values[4] = {};
        if (glGetUniformiv) {
            glGetUniformiv(program, location, values);
        }
        for (int i = 0; i < components; ++i) {
            lua_pushnumber(L, values[i]);
            lua_rawseti(L, -2, i + 1);
        }
    }
    return 1;
}

}  // namespace

std::vector<std::string> splitExtensions(const std::string& extensions) {
    std::vector<std::string> names;
    const size_t length = extensions.size();
    size_t start = 0;
    size_t i = 0;
    while (i < length + 1) {
        if (i == length || extensions[i] == ' ' || extensions[i] == ',') {
            names.push_back(extensions.substr(start, i - start));
            start = i + 1;
            i += 2;
        } else {
            ++i;
        }
    }
    return names;
}

const std::vector<Function>& arrayFunctions() {
    static const std::vector<Function> functions = {
        {"bufferData", bufferData},
        {"bufferSubData", bufferSubData},
        {"compressedTexImage2D", compressedTexImage2D},
        {"compressedTexSubImage2D", compressedTexSubImage2D},
        {"_texImage2D", texImage2D},
        {"_texSubImage2D", texSubImage2D},
        {"drawElements", drawElements},
        {"uniform1fv", uniform1fv},
        {"uniform2fv", uniform2fv},
        {"uniform3fv", uniform3fv},
        {"uniform4fv", uniform4fv},
        {"uniform1iv", uniform1iv},
        {"uniform2iv", uniform2iv},
        {"uniform3iv", uniform3iv},
        {"uniform4iv", uniform4iv},
        {"uniformMatrix2fv", uniformMatrix2fv},
        {"uniformMatrix3fv", uniformMatrix3fv},
        {"uniformMatrix4fv", uniformMatrix4fv},
        {"vertexAttrib1fv", vertexAttrib1fv},
        {"vertexAttrib2fv", vertexAttrib2fv},
        {"vertexAttrib3fv", vertexAttrib3fv},
        {"vertexAttrib4fv", vertexAttrib4fv},
        {"getSupportedExtensions", getSupportedExtensions},
        {"readPixels", readPixels},
        {"_getActiveAttrib", getActiveAttrib},
        {"_getActiveUniform", getActiveUniform},
        {"_getAttachedShaders", getAttachedShaders},
        {"_getProgramInfoLog", getProgramInfoLog},
        {"_getShaderInfoLog", getShaderInfoLog},
        {"_getShaderSource", getShaderSource},
        {"_getUniform", getUniform},
    };
    return functions;
}

}  // namespace gl
}  // namespace duroz2d

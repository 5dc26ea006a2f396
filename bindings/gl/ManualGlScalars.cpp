// The functions of module "gl" whose arguments and results are single
// values, one row each: Lua name, GL entry point, argument kinds, result.
// Every row runs through one shape (runScalarRow), so the checks, the
// texts and the no-context answers are the same for all of them.
#include <GL/glew.h>

#include <cstddef>
#include <type_traits>
#include <utility>

#include "bindings/gl/ManualGlArguments.h"
#include "bindings/gl/ManualModule.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {
namespace gl {

namespace {

union Value {
    uint32_t u;
    int32_t i;
    float f;
    unsigned char b;
    const char* s;
};

enum class Result { None, Number, Boolean };

struct ScalarRow {
    const char* luaName;
    const char* glName;
    // One letter an argument: U unsigned, I signed, F float, B boolean as a
    // number, Z Lua boolean, S string.
    const char* kinds;
    Result result;
    // What the function answers without a GL context: what GL writing
    // nothing would leave (0), or the engine's -1 for a location.
    double offline;
    double (*call)(const Value* a);
};

// Entry points GLEW loads may be missing from the context: a call of a
// missing one does nothing and answers 0.
template <class Function, class... Args>
double ifLoaded(Function function, Args... args) {
    if (!function) {
        return 0;
    }
    if constexpr (std::is_void_v<decltype(function(args...))>) {
        function(args...);
        return 0;
    } else {
        return static_cast<double>(function(args...));
    }
}

GLuint generated(void (*generate)(GLsizei, GLuint*), GLuint initial) {
    GLuint name = initial;
    if (generate) {
        generate(1, &name);
    }
    return name;
}

void deleted(void (*remove)(GLsizei, const GLuint*), GLuint name) {
    if (remove) {
        remove(1, &name);
    }
}

GLint queried(void (*query)(GLuint, GLenum, GLint*), GLuint object, GLenum name) {
    GLint value = 0;
    if (query) {
        query(object, name, &value);
    }
    return value;
}

// clang-format off
const ScalarRow kScalarRows[] = {
    // State and drawing.
    {"activeTexture", "glActiveTexture", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glActiveTexture, a[0].u); }},
    {"blendColor", "glBlendColor", "FFFF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glBlendColor, a[0].f, a[1].f, a[2].f, a[3].f); }},
    {"blendEquation", "glBlendEquation", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glBlendEquation, a[0].u); }},
    {"blendEquationSeparate", "glBlendEquationSeparate", "UU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glBlendEquationSeparate, a[0].u, a[1].u); }},
    {"blendFunc", "glBlendFunc", "UU", Result::None, 0,
     [](const Value* a) { glBlendFunc(a[0].u, a[1].u); return 0.0; }},
    {"blendFuncSeparate", "glBlendFuncSeparate", "UUUU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glBlendFuncSeparate, a[0].u, a[1].u, a[2].u, a[3].u); }},
    {"clear", "glClear", "U", Result::None, 0,
     [](const Value* a) { glClear(a[0].u); return 0.0; }},
    {"clearColor", "glClearColor", "FFFF", Result::None, 0,
     [](const Value* a) { glClearColor(a[0].f, a[1].f, a[2].f, a[3].f); return 0.0; }},
    // The ES 2.0 entry points come from ARB_ES2_compatibility; without it
    // the double-precision desktop ones do the same.
    {"clearDepthf", "glClearDepthf", "F", Result::None, 0,
     [](const Value* a) {
         if (glClearDepthf) {
             glClearDepthf(a[0].f);
         } else {
             glClearDepth(a[0].f);
         }
         return 0.0;
     }},
    {"clearStencil", "glClearStencil", "U", Result::None, 0,
     [](const Value* a) { glClearStencil(static_cast<GLint>(a[0].u)); return 0.0; }},
    {"colorMask", "glColorMask", "BBBB", Result::None, 0,
     [](const Value* a) { glColorMask(a[0].b, a[1].b, a[2].b, a[3].b); return 0.0; }},
    {"cullFace", "glCullFace", "U", Result::None, 0,
     [](const Value* a) { glCullFace(a[0].u); return 0.0; }},
    {"depthFunc", "glDepthFunc", "U", Result::None, 0,
     [](const Value* a) { glDepthFunc(a[0].u); return 0.0; }},
    {"depthMask", "glDepthMask", "B", Result::None, 0,
     [](const Value* a) { glDepthMask(a[0].b); return 0.0; }},
    {"depthRangef", "glDepthRangef", "FF", Result::None, 0,
     [](const Value* a) {
         if (glDepthRangef) {
             glDepthRangef(a[0].f, a[1].f);
         } else {
             glDepthRange(a[0].f, a[1].f);
         }
         return 0.0;
     }},
    {"disable", "glDisable", "U", Result::None, 0,
     [](const Value* a) { glDisable(a[0].u); return 0.0; }},
    {"disableVertexAttribArray", "glDisableVertexAttribArray", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glDisableVertexAttribArray, a[0].u); }},
    {"drawArrays", "glDrawArrays", "UUU", Result::None, 0,
     [](const Value* a) {
         glDrawArrays(a[0].u, static_cast<GLint>(a[1].u), static_cast<GLsizei>(a[2].u));
         return 0.0;
     }},
    {"enable", "glEnable", "U", Result::None, 0,
     [](const Value* a) { glEnable(a[0].u); return 0.0; }},
    {"enableVertexAttribArray", "glEnableVertexAttribArray", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glEnableVertexAttribArray, a[0].u); }},
    {"finish", "glFinish", "", Result::None, 0,
     [](const Value*) { glFinish(); return 0.0; }},
    {"flush", "glFlush", "", Result::None, 0,
     [](const Value*) { glFlush(); return 0.0; }},
    {"frontFace", "glFrontFace", "U", Result::None, 0,
     [](const Value* a) { glFrontFace(a[0].u); return 0.0; }},
    {"generateMipmap", "glGenerateMipmap", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glGenerateMipmap, a[0].u); }},
    {"hint", "glHint", "UU", Result::None, 0,
     [](const Value* a) { glHint(a[0].u, a[1].u); return 0.0; }},
    {"lineWidth", "glLineWidth", "F", Result::None, 0,
     [](const Value* a) { glLineWidth(a[0].f); return 0.0; }},
    {"pixelStorei", "glPixelStorei", "UI", Result::None, 0,
     [](const Value* a) { glPixelStorei(a[0].u, a[1].i); return 0.0; }},
    {"polygonOffset", "glPolygonOffset", "FF", Result::None, 0,
     [](const Value* a) { glPolygonOffset(a[0].f, a[1].f); return 0.0; }},
    {"releaseShaderCompiler", "glReleaseShaderCompiler", "", Result::None, 0,
     [](const Value*) { return ifLoaded(glReleaseShaderCompiler); }},
    {"sampleCoverage", "glSampleCoverage", "FB", Result::None, 0,
     [](const Value* a) { return ifLoaded(glSampleCoverage, a[0].f, a[1].b); }},
    {"scissor", "glScissor", "IIII", Result::None, 0,
     [](const Value* a) { glScissor(a[0].i, a[1].i, a[2].i, a[3].i); return 0.0; }},
    {"stencilFunc", "glStencilFunc", "UIU", Result::None, 0,
     [](const Value* a) { glStencilFunc(a[0].u, a[1].i, a[2].u); return 0.0; }},
    {"stencilFuncSeparate", "glStencilFuncSeparate", "UUIU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glStencilFuncSeparate, a[0].u, a[1].u, a[2].i, a[3].u); }},
    {"stencilMask", "glStencilMask", "U", Result::None, 0,
     [](const Value* a) { glStencilMask(a[0].u); return 0.0; }},
    {"stencilMaskSeparate", "glStencilMaskSeparate", "UU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glStencilMaskSeparate, a[0].u, a[1].u); }},
    {"stencilOp", "glStencilOp", "UUU", Result::None, 0,
     [](const Value* a) { glStencilOp(a[0].u, a[1].u, a[2].u); return 0.0; }},
    {"stencilOpSeparate", "glStencilOpSeparate", "UUUU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glStencilOpSeparate, a[0].u, a[1].u, a[2].u, a[3].u); }},
    {"texParameterf", "glTexParameterf", "UUF", Result::None, 0,
     [](const Value* a) { glTexParameterf(a[0].u, a[1].u, a[2].f); return 0.0; }},
    {"texParameteri", "glTexParameteri", "UUI", Result::None, 0,
     [](const Value* a) { glTexParameteri(a[0].u, a[1].u, a[2].i); return 0.0; }},
    {"viewport", "glViewport", "IIII", Result::None, 0,
     [](const Value* a) { glViewport(a[0].i, a[1].i, a[2].i, a[3].i); return 0.0; }},

    // Objects.
    {"_createBuffer", "glGenBuffers", "", Result::Number, 0,
     [](const Value*) { return static_cast<double>(generated(glGenBuffers, 0)); }},
    {"_createFramebuffer", "glGenFramebuffers", "U", Result::Number, 0,
     [](const Value* a) { return static_cast<double>(generated(glGenFramebuffers, a[0].u)); }},
    {"_createRenderbuffer", "glGenRenderbuffers", "U", Result::Number, 0,
     [](const Value* a) { return static_cast<double>(generated(glGenRenderbuffers, a[0].u)); }},
    {"_createTexture", "glGenTextures", "", Result::Number, 0,
     [](const Value*) { return static_cast<double>(generated(glGenTextures, 0)); }},
    {"_createProgram", "glCreateProgram", "", Result::Number, 0,
     [](const Value*) { return ifLoaded(glCreateProgram); }},
    {"_createShader", "glCreateShader", "U", Result::Number, 0,
     [](const Value* a) { return ifLoaded(glCreateShader, a[0].u); }},
    {"_deleteBuffer", "glDeleteBuffers", "U", Result::None, 0,
     [](const Value* a) { deleted(glDeleteBuffers, a[0].u); return 0.0; }},
    {"_deleteFramebuffer", "glDeleteFramebuffers", "U", Result::None, 0,
     [](const Value* a) { deleted(glDeleteFramebuffers, a[0].u); return 0.0; }},
    {"_deleteRenderbuffer", "glDeleteRenderbuffers", "U", Result::None, 0,
     [](const Value* a) { deleted(glDeleteRenderbuffers, a[0].u); return 0.0; }},
    {"_deleteTexture", "glDeleteTextures", "U", Result::None, 0,
     [](const Value* a) { deleted(glDeleteTextures, a[0].u); return 0.0; }},
    {"_deleteProgram", "glDeleteProgram", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glDeleteProgram, a[0].u); }},
    {"_deleteShader", "glDeleteShader", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glDeleteShader, a[0].u); }},
    {"_bindBuffer", "glBindBuffer", "UU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glBindBuffer, a[0].u, a[1].u); }},
    {"_bindFramebuffer", "glBindFramebuffer", "UU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glBindFramebuffer, a[0].u, a[1].u); }},
    {"_bindRenderbuffer", "glBindRenderbuffer", "UU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glBindRenderbuffer, a[0].u, a[1].u); }},
    {"_bindTexture", "glBindTexture", "UU", Result::None, 0,
     [](const Value* a) { glBindTexture(a[0].u, a[1].u); return 0.0; }},
    {"isBuffer", "glIsBuffer", "U", Result::Boolean, 0,
     [](const Value* a) { return ifLoaded(glIsBuffer, a[0].u); }},
    {"isEnabled", "glIsEnabled", "U", Result::Boolean, 0,
     [](const Value* a) { return static_cast<double>(glIsEnabled(a[0].u)); }},
    {"isFramebuffer", "glIsFramebuffer", "U", Result::Boolean, 0,
     [](const Value* a) { return ifLoaded(glIsFramebuffer, a[0].u); }},
    {"isProgram", "glIsProgram", "U", Result::Boolean, 0,
     [](const Value* a) { return ifLoaded(glIsProgram, a[0].u); }},
    {"isRenderbuffer", "glIsRenderbuffer", "U", Result::Boolean, 0,
     [](const Value* a) { return ifLoaded(glIsRenderbuffer, a[0].u); }},
    {"isShader", "glIsShader", "U", Result::Boolean, 0,
     [](const Value* a) { return ifLoaded(glIsShader, a[0].u); }},
    {"isTexture", "glIsTexture", "U", Result::Boolean, 0,
     [](const Value* a) { return static_cast<double>(glIsTexture(a[0].u)); }},
    {"checkFramebufferStatus", "glCheckFramebufferStatus", "U", Result::Number, 0,
     [](const Value* a) { return ifLoaded(glCheckFramebufferStatus, a[0].u); }},
    {"framebufferRenderbuffer", "glFramebufferRenderbuffer", "UUUU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glFramebufferRenderbuffer, a[0].u, a[1].u, a[2].u, a[3].u); }},
    {"framebufferTexture2D", "glFramebufferTexture2D", "UUUUI", Result::None, 0,
     [](const Value* a) { return ifLoaded(glFramebufferTexture2D, a[0].u, a[1].u, a[2].u, a[3].u, a[4].i); }},
    {"renderbufferStorage", "glRenderbufferStorage", "UUII", Result::None, 0,
     [](const Value* a) { return ifLoaded(glRenderbufferStorage, a[0].u, a[1].u, a[2].i, a[3].i); }},
    {"copyTexImage2D", "glCopyTexImage2D", "UIUIIIII", Result::None, 0,
     [](const Value* a) {
         glCopyTexImage2D(a[0].u, a[1].i, a[2].u, a[3].i, a[4].i, a[5].i, a[6].i, a[7].i);
         return 0.0;
     }},
    {"copyTexSubImage2D", "glCopyTexSubImage2D", "UIIIIIII", Result::None, 0,
     [](const Value* a) {
         glCopyTexSubImage2D(a[0].u, a[1].i, a[2].i, a[3].i, a[4].i, a[5].i, a[6].i, a[7].i);
         return 0.0;
     }},

    // Programs, shaders, uniforms and vertex attributes.
    {"_attachShader", "glAttachShader", "UU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glAttachShader, a[0].u, a[1].u); }},
    {"detachShader", "glDetachShader", "UU", Result::None, 0,
     [](const Value* a) { return ifLoaded(glDetachShader, a[0].u, a[1].u); }},
    {"_bindAttribLocation", "glBindAttribLocation", "UUS", Result::None, 0,
     [](const Value* a) { return ifLoaded(glBindAttribLocation, a[0].u, a[1].u, a[2].s); }},
    {"_compileShader", "glCompileShader", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glCompileShader, a[0].u); }},
    {"_shaderSource", "glShaderSource", "IS", Result::None, 0,
     [](const Value* a) {
         const GLchar* source = a[1].s;
         return ifLoaded(glShaderSource, static_cast<GLuint>(a[0].i), 1, &source, nullptr);
     }},
    {"_linkProgram", "glLinkProgram", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glLinkProgram, a[0].u); }},
    {"_useProgram", "glUseProgram", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUseProgram, a[0].u); }},
    {"_validateProgram", "glValidateProgram", "U", Result::None, 0,
     [](const Value* a) { return ifLoaded(glValidateProgram, a[0].u); }},
    {"_getAttribLocation", "glGetAttribLocation", "US", Result::Number, -1,
     [](const Value* a) { return glGetAttribLocation ? glGetAttribLocation(a[0].u, a[1].s) : -1.0; }},
    {"_getUniformLocation", "glGetUniformLocation", "US", Result::Number, -1,
     [](const Value* a) { return glGetUniformLocation ? glGetUniformLocation(a[0].u, a[1].s) : -1.0; }},
    {"_getProgramParameter", "glGetProgramiv", "UU", Result::Number, 0,
     [](const Value* a) { return static_cast<double>(queried(glGetProgramiv, a[0].u, a[1].u)); }},
    {"_getShaderParameter", "glGetShaderiv", "UU", Result::Number, 0,
     [](const Value* a) { return static_cast<double>(queried(glGetShaderiv, a[0].u, a[1].u)); }},
    {"getTexParameter", "glGetTexParameterfv", "UU", Result::Number, 0,
     [](const Value* a) {
         GLfloat value = 0;
         glGetTexParameterfv(a[0].u, a[1].u, &value);
         return static_cast<double>(value);
     }},
    {"getError", "glGetError", "", Result::Number, 0,
     [](const Value*) { return static_cast<double>(glGetError()); }},
    {"uniform1f", "glUniform1f", "IF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUniform1f, a[0].i, a[1].f); }},
    {"uniform1i", "glUniform1i", "II", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUniform1i, a[0].i, a[1].i); }},
    {"uniform2f", "glUniform2f", "IFF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUniform2f, a[0].i, a[1].f, a[2].f); }},
    {"uniform2i", "glUniform2i", "III", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUniform2i, a[0].i, a[1].i, a[2].i); }},
    {"uniform3f", "glUniform3f", "IFFF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUniform3f, a[0].i, a[1].f, a[2].f, a[3].f); }},
    {"uniform3i", "glUniform3i", "IIII", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUniform3i, a[0].i, a[1].i, a[2].i, a[3].i); }},
    {"uniform4f", "glUniform4f", "IFFFF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUniform4f, a[0].i, a[1].f, a[2].f, a[3].f, a[4].f); }},
    {"uniform4i", "glUniform4i", "IIIII", Result::None, 0,
     [](const Value* a) { return ifLoaded(glUniform4i, a[0].i, a[1].i, a[2].i, a[3].i, a[4].i); }},
    {"vertexAttrib1f", "glVertexAttrib1f", "UF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glVertexAttrib1f, a[0].u, a[1].f); }},
    {"vertexAttrib2f", "glVertexAttrib2f", "UFF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glVertexAttrib2f, a[0].u, a[1].f, a[2].f); }},
    {"vertexAttrib3f", "glVertexAttrib3f", "UFFF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glVertexAttrib3f, a[0].u, a[1].f, a[2].f, a[3].f); }},
    {"vertexAttrib4f", "glVertexAttrib4f", "UFFFF", Result::None, 0,
     [](const Value* a) { return ifLoaded(glVertexAttrib4f, a[0].u, a[1].f, a[2].f, a[3].f, a[4].f); }},
    // The offset is into the bound array buffer. With none bound GL would
    // take it as a client address, which a script cannot own: no call.
    {"vertexAttribPointer", "glVertexAttribPointer", "UIUZIU", Result::None, 0,
     [](const Value* a) {
         GLint arrayBuffer = 0;
         glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
         if (arrayBuffer == 0) {
             return 0.0;
         }
         const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(a[5].u));
         return ifLoaded(glVertexAttribPointer, a[0].u, a[1].i, a[2].u, a[3].b, a[4].i, offset);
     }},
    {"glEnableVertexAttribs", "glEnableVertexAttribs", "I", Result::None, 0,
     [](const Value* a) { GL::enableVertexAttribs(static_cast<uint32_t>(a[0].i)); return 0.0; }},
};
// clang-format on

constexpr size_t kScalarRowCount = sizeof(kScalarRows) / sizeof(kScalarRows[0]);
static_assert(kScalarRowCount == 97, "module gl has 97 scalar functions");

// Checks and reads in one pass, in argument order, then refuses an extra
// argument: the same refusals as checking all first, since reading has no
// effect a refusal could reveal.
int runScalarRow(lua_State* L, const ScalarRow& row) {
    Value a[8];
    int index = 1;
    for (const char* kind = row.kinds; *kind; ++kind, ++index) {
        Value& value = a[index - 1];
        switch (*kind) {
            case 'U': value.u = toUnsigned(checkedNumberAt(L, index, row.glName)); break;
            case 'I': value.i = toSigned(checkedNumberAt(L, index, row.glName)); break;
            case 'F': value.f = toFloat(checkedNumberAt(L, index, row.glName)); break;
            case 'B': value.b = toBooleanByte(checkedNumberAt(L, index, row.glName)); break;
            case 'Z': {
                tolua_Error err;
                if (!tolua_isboolean(L, index, 0, &err)) {
                    raiseArgumentError(L, row.glName, &err);
                }
                value.b = lua_toboolean(L, index) ? GL_TRUE : GL_FALSE;
                break;
            }
            case 'S': {
                // A string or a number; nil is refused too, so GL never
                // gets a null name or source.
                if (!lua_isstring(L, index)) {
                    tolua_Error err;
                    err.index = index;
                    err.array = 0;
                    err.type = "string";
                    raiseArgumentError(L, row.glName, &err);
                }
                value.s = lua_tostring(L, index);
                break;
            }
        }
    }
    checkNoMoreThan(L, index - 1, row.glName);
    const double result = GL::isContextCurrent() ? row.call(a) : row.offline;
    switch (row.result) {
        case Result::Number: lua_pushnumber(L, result); return 1;
        case Result::Boolean: lua_pushboolean(L, result != 0); return 1;
        case Result::None: break;
    }
    return 0;
}

// Each row's own Lua function.
template <size_t N>
int scalarFunction(lua_State* L) {
    return runScalarRow(L, kScalarRows[N]);
}

template <size_t... N>
std::vector<Function> scalarFunctionList(std::index_sequence<N...>) {
    return {Function{kScalarRows[N].luaName, &scalarFunction<N>}...};
}

}  // namespace

const std::vector<Function>& scalarFunctions() {
    static const std::vector<Function> functions = scalarFunctionList(std::make_index_sequence<kScalarRowCount>());
    return functions;
}

}  // namespace gl
}  // namespace duroz2d

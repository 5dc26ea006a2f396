#include "bindings/gl/ManualModule.h"

#include <cstring>
#include <tolua++.h>

#include "bindings/ModuleOpener.h"
#include "bindings/ModuleRegistrars.h"
#include "bindings/gl/GLNode.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

namespace duroz2d {
namespace gl {

const std::vector<const char*>& moduleNames() {
    static const std::vector<const char*> names = {
        "getSupportedExtensions", "activeTexture", "_attachShader", "_bindAttribLocation", "_bindBuffer",
        "_bindFramebuffer", "_bindRenderbuffer", "_bindTexture", "blendColor", "blendEquation",
        "blendEquationSeparate", "blendFunc", "blendFuncSeparate", "bufferData", "bufferSubData",
        "checkFramebufferStatus", "clear", "clearColor", "clearDepthf", "clearStencil", "colorMask",
        "_compileShader", "compressedTexImage2D", "compressedTexSubImage2D", "copyTexImage2D", "copyTexSubImage2D",
        "_createProgram", "_createShader", "cullFace", "_deleteBuffer", "_deleteFramebuffer", "_deleteProgram",
        "_deleteRenderbuffer", "_deleteShader", "_deleteTexture", "depthFunc", "depthMask", "depthRangef",
        "detachShader", "disable", "disableVertexAttribArray", "drawArrays", "drawElements", "enable",
        "enableVertexAttribArray", "finish", "flush", "framebufferRenderbuffer", "framebufferTexture2D",
        "frontFace", "_createBuffer", "_createFramebuffer", "_createRenderbuffer", "_createTexture",
        "generateMipmap", "_getActiveAttrib", "_getActiveUniform", "_getAttachedShaders", "_getAttribLocation",
        "getError", "_getProgramInfoLog", "_getProgramParameter", "_getShaderInfoLog", "_getShaderSource",
        "_getShaderParameter", "getTexParameter", "_getUniformLocation", "_getUniform", "hint", "isBuffer",
        "isEnabled", "isFramebuffer", "isProgram", "isRenderbuffer", "isShader", "isTexture", "lineWidth",
        "_linkProgram", "pixelStorei", "polygonOffset", "readPixels", "releaseShaderCompiler",
        "renderbufferStorage", "sampleCoverage", "scissor", "_shaderSource", "stencilFunc", "stencilFuncSeparate",
        "stencilMask", "stencilMaskSeparate", "stencilOp", "stencilOpSeparate", "_texImage2D", "texParameterf",
        "texParameteri", "_texSubImage2D", "uniform1f", "uniform1fv", "uniform1i", "uniform1iv", "uniform2f",
        "uniform2fv", "uniform2i", "uniform2iv", "uniform3f", "uniform3fv", "uniform3i", "uniform3iv",
        "uniform4f", "uniform4fv", "uniform4i", "uniform4iv", "uniformMatrix2fv", "uniformMatrix3fv",
        "uniformMatrix4fv", "_useProgram", "_validateProgram", "vertexAttrib1f", "vertexAttrib1fv",
        "vertexAttrib2f", "vertexAttrib2fv", "vertexAttrib3f", "vertexAttrib3fv", "vertexAttrib4f",
        "vertexAttrib4fv", "vertexAttribPointer", "viewport", "glEnableVertexAttribs",
    };
    return names;
}

namespace {

lua_CFunction functionNamed(const char* name) {
    for (const auto* list : {&scalarFunctions(), &arrayFunctions()}) {
        for (const Function& entry : *list) {
            if (std::strcmp(entry.luaName, name) == 0) {
                return entry.function;
            }
        }
    }
    return nullptr;
}

void registerInsideCc(lua_State* L) {
    tolua_cclass(L, "GLNode", "cc.GLNode", "cc.Node", lua_duroz2dx_gl_GLNode_collect);
    tolua_beginmodule(L, "GLNode");
    tolua_function(L, "create", lua_duroz2dx_gl_GLNode_create);
    tolua_function(L, "setShaderProgram", lua_duroz2dx_gl_GLNode_setShaderProgram);
    tolua_endmodule(L);
    duroz2d::installClassTable(L, "GLNode", "cc.GLNode");

    tolua_module(L, "DrawPrimitives", 0);
    tolua_beginmodule(L, "DrawPrimitives");
    for (const Function& entry : drawPrimitivesFunctions()) {
        tolua_function(L, entry.luaName, entry.function);
    }
    tolua_endmodule(L);
}

void registerInsideGl(lua_State* L) {
    for (const char* name : moduleNames()) {
        tolua_function(L, name, functionNamed(name));
    }
}

}  // namespace

}  // namespace gl
}  // namespace duroz2d

void lua_duroz2dx_gl_GLNode_registerUsertype(lua_State* L) { tolua_usertype(L, "cc.GLNode"); }

int lua_duroz2dx_gl_registerModule(lua_State* L) {
    if (!L) {
        return 0;
    }
    duroz2d::openTolua(L);
    lua_duroz2dx_gl_GLNode_registerUsertype(L);
    duroz2d::registerModuleTable(L, "cc", duroz2d::gl::registerInsideCc);
    duroz2d::registerModuleTable(L, "gl", duroz2d::gl::registerInsideGl);
    return 1;
}

// The draw-handler functions join "cc.GLNode" only where that class is
// registered, i.e. after lua_duroz2dx_gl_registerModule.
int lua_duroz2dx_gl_GLNode_registerManual(lua_State* L) {
    if (!L) {
        return 0;
    }
    lua_pushstring(L, "cc.GLNode");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "registerScriptDrawHandler");
        lua_pushcclosure(L, tolua_duroz2d_GLNode_registerScriptDrawHandler, 0);
        lua_rawset(L, -3);
        lua_pushstring(L, "unregisterScriptDrawHandler");
        lua_pushcclosure(L, tolua_duroz2d_GLNode_unregisterScriptDrawHandler, 0);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    return 1;
}

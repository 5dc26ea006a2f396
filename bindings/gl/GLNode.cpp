#include "bindings/gl/GLNode.h"

#include <new>

#include "engine/renderer/Renderer.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

using duroz2d::ScriptHandlerMgr;

namespace {

constexpr auto kDrawHandler = ScriptHandlerMgr::HandlerType::CUSTOM_GL_DRAW;

}  // namespace

void GLNode::draw(duroz2d::Renderer* renderer, const duroz2d::Mat4& transform, uint32_t flags) {
    if (!renderer) {
        return;
    }
    drawCommand.init(getGlobalZOrder());
    drawCommand.func = [this, transform, flags] { runDrawHandler(transform, flags); };
    // The command lives in the node: the node stays until the command has
    // run, even when a handler drawn before it removes it.
    renderer->retainUntilRendered(this);
    renderer->addCommand(&drawCommand);
}

void GLNode::runDrawHandler(const duroz2d::Mat4& transform, uint32_t flags) {
    const int handler = ScriptHandlerMgr::getInstance()->findHandler(this, kDrawHandler);
    if (handler == 0) {
        return;
    }
    duroz2d::LuaStack* stack = duroz2d::LuaEngine::instance()->luaStack();
    lua_State* L = stack->luaState();
    lua_createtable(L, 0, 0);
    for (int i = 0; i < 16; ++i) {
        stack->pushFloatValue(transform.m[i]);
        lua_rawseti(L, -2, i + 1);
    }
    stack->pushIntValue(static_cast<int32_t>(flags));
    stack->callHandler(handler, 2);
    stack->clearStack();
}

int lua_duroz2dx_gl_GLNode_create(lua_State* L) {
    tolua_Error err;
    if (!duroz2d::isClassTableOf(L, 1, "cc.GLNode", 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, "#ferror in function 'create'.", &err);
        return 0;
    }
    GLNode* node = new (std::nothrow) GLNode();
    if (!node) {
        return 0;
    }
    node->autorelease();
    duroz2d::pushRefObject(L, node->_ID, &node->_luaID, node, "cc.GLNode");
    return 1;
}

int lua_duroz2dx_gl_GLNode_setShaderProgram(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "cc.GLNode", 0, &err) || !tolua_isusertype(L, 2, "cc.GLProgram", 0, &err) ||
        !tolua_isnoobj(L, 3, &err)) {
        tolua_error(L, "#ferror in function 'setShaderProgram'.", &err);
        return 0;
    }
    auto* node = static_cast<GLNode*>(tolua_tousertype(L, 1, nullptr));
    auto* program = static_cast<duroz2d::GLProgram*>(tolua_tousertype(L, 2, nullptr));
    if (!node) {
        tolua_error(L, "invalid 'self' in function 'setShaderProgram'", nullptr);
        return 0;
    }
    node->setGLProgram(program);
    return 0;
}

int lua_duroz2dx_gl_GLNode_collect(lua_State* L) {
    auto* node = static_cast<GLNode*>(tolua_tousertype(L, 1, nullptr));
    delete node;
    return 0;
}

int tolua_duroz2d_GLNode_registerScriptDrawHandler(lua_State* L) {
    tolua_Error err;
    // A nil function fails the function check, whose record names it.
    if (!tolua_isusertype(L, 1, "cc.GLNode", 0, &err) || !duroz2d::checkFunctionArg(L, 2, "LUA_FUNCTION", 0, &err) ||
        !tolua_isnoobj(L, 3, &err)) {
        tolua_error(L, "#ferror in function 'registerScriptDrawHandler'.", &err);
        return 0;
    }
    auto* node = static_cast<GLNode*>(tolua_tousertype(L, 1, nullptr));
    if (node) {
        ScriptHandlerMgr::getInstance()->setHandler(node, duroz2d::refLuaFunction(L, 2), kDrawHandler);
    }
    return 0;
}

int tolua_duroz2d_GLNode_unregisterScriptDrawHandler(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "cc.GLNode", 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, "#ferror in function 'unregisterScriptDrawHandler'.", &err);
        return 0;
    }
    auto* node = static_cast<GLNode*>(tolua_tousertype(L, 1, nullptr));
    if (node) {
        ScriptHandlerMgr::getInstance()->removeHandler(node, kDrawHandler);
    }
    return 0;
}

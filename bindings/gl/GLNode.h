#pragma once
#include <cstdint>

#include <lua.hpp>

#include "engine/2d/Node.h"
#include "engine/renderer/CustomCommand.h"

// A scene node drawn by a Lua function: each frame it is visited it queues
// drawCommand, and when the renderer runs the command the node's draw
// handler (ScriptHandlerMgr, type CUSTOM_GL_DRAW) is called with the
// transform of that visit as 16 numbers and its flags. The handler runs
// inside the renderer's frame, with the view's GL context current, in
// whatever GL state the frame has reached.
class GLNode : public duroz2d::Node {
public:
    GLNode() = default;
    ~GLNode() override = default;

    void draw(duroz2d::Renderer* renderer, const duroz2d::Mat4& transform, uint32_t flags) override;
    void runDrawHandler(const duroz2d::Mat4& transform, uint32_t flags);

    duroz2d::CustomCommand drawCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(GLNode);

// The Lua functions of "cc.GLNode".
int lua_duroz2dx_gl_GLNode_create(lua_State* L);
int lua_duroz2dx_gl_GLNode_setShaderProgram(lua_State* L);
int lua_duroz2dx_gl_GLNode_collect(lua_State* L);
int tolua_duroz2d_GLNode_registerScriptDrawHandler(lua_State* L);
int tolua_duroz2d_GLNode_unregisterScriptDrawHandler(lua_State* L);

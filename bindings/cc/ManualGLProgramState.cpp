// "setVertexAttribPointer" of cc.GLProgramState: a pointer given as a number.
#include <cstdint>
#include <string>

#include "bindings/cc/GLProgramState.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/renderer/GLProgramState.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"

using namespace duroz2d;

// A script has no memory of its own to point at: the number is taken as an
// offset into the array buffer bound when the state is applied, and with
// none bound the attribute's array stays off, where an address made up by a
// script would have the GL read anywhere.
int lua_duroz2dx_GLProgramState_setVertexAttribPointer(lua_State* L) {
    const char* debug = "cc.GLProgramState:setVertexAttribPointer";
    auto* state = checkSelf<GLProgramState>(L, __func__, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, debug, 6);
    std::string name;
    int32_t size = 0;
    uint32_t type = 0;
    bool normalized = false;
    int32_t stride = 0;
    int32_t pointer = 0;
    bool ok = luaToStdString(L, 2, &name, debug);
    ok &= luaToInt32(L, 3, &size, debug);
    ok &= luaToUint32(L, 4, &type, debug);
    ok &= luaToBool(L, 5, &normalized, debug);
    ok &= luaToInt32(L, 6, &stride, debug);
    ok &= luaToLong(L, 7, &pointer, debug);
    if (!ok) {
        return 0;
    }
    state->setVertexAttribBufferOffset(name, size, type, normalized, stride,
                                       static_cast<uintptr_t>(static_cast<uint32_t>(pointer)));
    lua_settop(L, 1);
    return 1;
}

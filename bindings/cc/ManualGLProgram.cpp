// A GL program from Lua: made from two shader files, its GL name, its
// uniforms and attributes as tables, and uniform setters of several numbers
// or of arrays of matrices and integer vectors.
#include <cstdint>
#include <string>
#include <vector>

#include "bindings/cc/GLProgram.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/renderer/GLProgram.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaRecordConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

// The most values an array setter sends: an array past it is refused before
// anything is allocated or sent.
constexpr uint64_t kMaxUniformValues = 65536;

// Location, a table of `width` numbers per element, and the element count;
// `send` gets the location, the values and the count.
template <class Number, class Send>
int setUniformArray(lua_State* L, const char* wrapper, const char* debugName, unsigned width, const char* arrayName,
                    Send send) {
    GLProgram* program = checkSelf<GLProgram>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, debugName, 3);
    int32_t location = 0;
    uint32_t count = 0;
    const bool locationRead = luaToInt32(L, 2, &location, debugName);
    const bool countRead = luaToUint32(L, 4, &count, debugName);
    if (!locationRead || !countRead) {
        luaL_error(L, "Parse params error in the %s", wrapper);
    }
    tolua_Error err;
    if (!tolua_istable(L, 3, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    const uint64_t n = static_cast<uint64_t>(count) * width;
    if (n > kMaxUniformValues) {
        luaL_error(L, "Allocate %s in the %s failed!", arrayName, wrapper);
    }
    std::vector<Number> values(static_cast<size_t>(n));
    for (uint64_t k = 0; k < n; ++k) {
        const lua_Number value = tolua_tofieldnumber(L, 3, static_cast<int>(k + 1), 0);
        values[k] = static_cast<Number>(value);
    }
    send(program, location, values.data(), count);
    lua_settop(L, 1);
    return 1;
}

template <class Record, class Find, class Push>
int pushRecordByName(lua_State* L, const char* wrapper, const char* debugName, Find find, Push push) {
    GLProgram* program = checkSelf<GLProgram>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, debugName, 1);
    std::string name;
    if (!luaToStdString(L, 2, &name, debugName)) {
        return 0;
    }
    if (Record* record = find(program, name)) {
        push(L, *record);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

}  // namespace

// The program is returned also when its shaders did not build: the engine
// has logged why.
int tolua_duroz2dx_GLProgram_create(lua_State* L) {
    const char* debugName = "cc.GLProgram:create";
    checkClassTable<GLProgram>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        raiseWrongCount(L, WrongCount::WithoutHas, debugName, argc, 2);
    }
    std::string vertexFile;
    std::string fragmentFile;
    luaToStdString(L, 2, &vertexFile, debugName);
    luaToStdString(L, 3, &fragmentFile, debugName);
    auto* program = new GLProgram();
    program->autorelease();
    program->initWithFilenames(vertexFile, fragmentFile);
    pushRefObject(L, program->_ID, &program->_luaID, program, defaultLuaTypeName<GLProgram>());
    return 1;
}

int tolua_duroz2d_GLProgram_getProgram(lua_State* L) {
    GLProgram* program = checkSelf<GLProgram>(L, __func__, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.GLProgram:getProgram", 0);
    tolua_pushnumber(L, program->getProgram());
    return 1;
}

int tolua_duroz2d_GLProgram_setUniformLocationF32(lua_State* L) {
    const char* wrapper = __func__;
    GLProgram* program = checkSelf<GLProgram>(L, wrapper, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    if (argc < 2 || argc > 5) {
        raiseWrongCount(L, WrongCount::Line, " cc.GLProgram:setUniformLocationF32", argc, 2);
    }
    GLfloat values[4] = {0, 0, 0, 0};
    for (int i = 0; i < argc; ++i) {
        requireNumberArg(L, i + 2, wrapper);
        if (i > 0) {
            values[i - 1] = static_cast<GLfloat>(tolua_tonumber(L, i + 2, 0));
        }
    }
    const auto location = static_cast<GLint>(tolua_tonumber(L, 2, 0));
    switch (argc) {
        case 2:
            program->setUniformLocationWith1f(location, values[0]);
            break;
        case 3:
            program->setUniformLocationWith2f(location, values[0], values[1]);
            break;
        case 4:
            program->setUniformLocationWith3f(location, values[0], values[1], values[2]);
            break;
        default:
            program->setUniformLocationWith4f(location, values[0], values[1], values[2], values[3]);
            break;
    }
    return 0;
}

int lua_duroz2dx_GLProgram_getUniform(lua_State* L) {
    return pushRecordByName<Uniform>(
        L, __func__, "cc.GLProgram:getUniform",
        [](GLProgram* program, const std::string& name) { return program->getUniform(name); }, uniformToLua);
}

int lua_duroz2dx_GLProgram_getVertexAttrib(lua_State* L) {
    return pushRecordByName<VertexAttrib>(
        L, __func__, "cc.GLProgram:getVertexAttrib",
        [](GLProgram* program, const std::string& name) { return program->getVertexAttrib(name); },
        vertexAttribToLua);
}

#define DUROZ_MATRIX_SETTER(Size, Width)                                                                      \
    int lua_duroz2dx_GLProgram_setUniformLocationWithMatrix##Size##fv(lua_State* L) {                         \
        return setUniformArray<GLfloat>(                                                                      \
            L, "lua_duroz2dx_GLProgram_setUniformLocationWithMatrix" #Size "fv",                              \
            "cc.GLProgram:setUniformLocationWithMatrix" #Size "fv", Width, "matrixArry",                      \
            [](GLProgram* p, GLint location, const GLfloat* values, unsigned count) {                         \
                p->setUniformLocationWithMatrix##Size##fv(location, values, count);                           \
            });                                                                                               \
    }

#define DUROZ_INT_VECTOR_SETTER(Size)                                                                         \
    int lua_duroz2dx_GLProgram_setUniformLocationWith##Size##iv(lua_State* L) {                               \
        return setUniformArray<GLint>(                                                                        \
            L, "lua_duroz2dx_GLProgram_setUniformLocationWith" #Size "iv",                                    \
            "cc.GLProgram:setUniformLocationWith" #Size "iv", Size, "intArray",                               \
            [](GLProgram* p, GLint location, const GLint* values, unsigned count) {                           \
                p->setUniformLocationWith##Size##iv(location, values, count);                                 \
            });                                                                                               \
    }

DUROZ_MATRIX_SETTER(2, 4)
DUROZ_MATRIX_SETTER(3, 9)
DUROZ_MATRIX_SETTER(4, 16)
DUROZ_INT_VECTOR_SETTER(2)
DUROZ_INT_VECTOR_SETTER(3)
DUROZ_INT_VECTOR_SETTER(4)

#undef DUROZ_MATRIX_SETTER
#undef DUROZ_INT_VECTOR_SETTER

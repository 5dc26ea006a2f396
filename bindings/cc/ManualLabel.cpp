// The two "createWithTTF" forms of cc.Label: one takes a configuration
// table, the other a font file, told apart by their arguments.
#include <string>

#include "bindings/cc/Label.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/2d/Label.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaRecordConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

// The configuration form: a table, a text, an alignment and a line width.
int lua_duroz2dx_Label_createWithTTF(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.Label:createWithTTF";
    checkClassTable<Label>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc < 2 || argc > 4) {
        raiseWrongCount(L, WrongCount::Static, debugName, argc, 2);
    }
    tolua_Error err;
    if (!tolua_istable(L, 2, 0, &err) || !tolua_isstring(L, 3, 0, &err) || !tolua_isnumber(L, 4, 1, &err) ||
        !tolua_isnumber(L, 5, 1, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    TTFConfig config;
    std::string text;
    const bool configRead = luaToTTFConfig(L, 2, &config, debugName);
    const bool textRead = luaToStdString(L, 3, &text, debugName);
    if (!configRead || !textRead) {
        return 0;
    }
    const auto alignment = static_cast<TextHAlignment>(static_cast<int>(tolua_tonumber(L, 4, 1)));
    const int maxLineWidth = static_cast<int>(tolua_tonumber(L, 5, 0));
    nativeObjectToLua(L, "cc.Label", Label::createWithTTF(config, text, alignment, maxLineWidth));
    return 1;
}

// The font-file form; every call it does not take goes to the configuration form.
int lua_duroz2dx_Label_createWithTTFFromFile(lua_State* L) {
    tolua_Error err;
    const int argc = lua_gettop(L) - 1;
    const bool taken = tolua_isusertable(L, 1, "cc.Label", 0, &err) && argc >= 3 && argc <= 6 &&
                       tolua_isstring(L, 2, 0, &err) && tolua_isstring(L, 3, 0, &err) &&
                       tolua_isnumber(L, 4, 0, &err) && tolua_istable(L, 5, 1, &err) &&
                       tolua_isnumber(L, 6, 1, &err) && tolua_isnumber(L, 7, 1, &err);
    if (!taken) {
        return lua_duroz2dx_Label_createWithTTF(L);
    }
    const std::string text = tolua_tostring(L, 2, "");
    const std::string font = tolua_tostring(L, 3, "");
    const auto size = static_cast<float>(tolua_tonumber(L, 4, 0));
    Size dimensions = Size::ZERO;
    if (lua_istable(L, 5)) {
        luaToSize(L, 5, &dimensions, "cc.Label:createWithTTF");
    }
    const auto hAlignment = static_cast<TextHAlignment>(static_cast<int>(tolua_tonumber(L, 6, 0)));
    const auto vAlignment = static_cast<TextVAlignment>(static_cast<int>(tolua_tonumber(L, 7, 0)));
    nativeObjectToLua(L, "cc.Label", Label::createWithTTF(text, font, size, dimensions, hAlignment, vAlignment));
    return 1;
}

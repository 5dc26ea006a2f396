// "addImageAsync" of cc.TextureCache: the completion is a Lua function.
#include <memory>
#include <string>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/TextureCache.bind.h"
#include "engine/renderer/TextureCache.h"
#include "script/LuaObjectConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

// The function is called once, on a later frame, with the texture or nil;
// a load the cache drops releases it unused.
int lua_duroz2dx_TextureCache_addImageAsync(lua_State* L) {
    const char* wrapper = __func__;
    auto* cache = checkSelf<TextureCache>(L, wrapper, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        raiseWrongCount(L, WrongCount::Line, "cc.TextureCache:addImageAsync function of TextureCache", argc, 2);
    }
    tolua_Error err;
    if (!tolua_isstring(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    requireFunctionArg(L, 3, wrapper);
    const std::string path = tolua_tostring(L, 2, "");
    auto handler = std::make_shared<OneShotHandler>(L, refLuaFunction(L, 3));
    cache->addImageAsync(path, [handler](Texture2D* texture) {
        handler->call([texture](lua_State* S) {
            nativeObjectToLua(S, "cc.Texture2D", texture);
            return 1;
        });
    });
    return 0;
}

// The hand-written part of module "ccexp"'s audio engine: the variables of
// "ccexp.AudioProfile", the static "setFinishCallback", and the opener that
// adds them after the generated registration.
#include <cstdint>
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "bindings/ModuleOpener.h"
#include "bindings/audioengine/GeneratedBindings.h"
#include "bindings/cc/ManualModule.h"
#include "engine/audio/AudioEngine.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "bindings/ModuleRegistrars.h"
#include "script/LuaFunctionGuard.h"
#include "script/LuaStack.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

// The accessors of "ccexp.AudioProfile"'s variables.
int lua_get_AudioProfile_name(lua_State* L);
int lua_set_AudioProfile_name(lua_State* L);
int lua_get_AudioProfile_maxInstances(lua_State* L);
int lua_set_AudioProfile_maxInstances(lua_State* L);
int lua_get_AudioProfile_minDelay(lua_State* L);
int lua_set_AudioProfile_minDelay(lua_State* L);

using duroz2d::experimental::AudioEngine;
using duroz2d::experimental::AudioProfile;

namespace {

const char* const kProfileType = "ccexp.AudioProfile";

// A setter takes exactly one value after self; `check` is its tolua++ test.
using ValueCheck = int (*)(lua_State*, int, int, tolua_Error*);

bool setterValue(lua_State* L, const char* function, ValueCheck check) {
    if (lua_gettop(L) - 1 != 1) {
        return false;
    }
    tolua_Error error;
    if (!check(L, 2, 0, &error)) {
        duroz2d::raiseCheckFailure(L, function, &error);
    }
    return true;
}

// Runs the Lua function once when the engine reports the sound's end, then
// lets it go: the handler id names nothing afterwards.
struct FinishCallback {
    int handler;

    void operator()(int audioID, std::string filePath) const {
        duroz2d::LuaEngine* engine = duroz2d::LuaEngine::instance();
        duroz2d::LuaStack* stack = engine->luaStack();
        stack->pushIntValue(audioID);
        stack->pushCString(filePath.c_str());
        stack->callHandler(handler, 2);
        engine->releaseHandler(handler);
    }
};

void registerAudioEngine(lua_State* L) {
    lua_duroz2dx_audioengine_registerModule(L);
    lua_pushstring(L, kProfileType);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        tolua_variable(L, "name", duroz2d::guardedFunction<lua_get_AudioProfile_name>,
                       duroz2d::guardedFunction<lua_set_AudioProfile_name>);
        tolua_variable(L, "maxInstances", duroz2d::guardedFunction<lua_get_AudioProfile_maxInstances>,
                       duroz2d::guardedFunction<lua_set_AudioProfile_maxInstances>);
        tolua_variable(L, "minDelay", duroz2d::guardedFunction<lua_get_AudioProfile_minDelay>,
                       duroz2d::guardedFunction<lua_set_AudioProfile_minDelay>);
    }
    lua_pop(L, 1);
    lua_duroz2dx_audioengine_AudioEngine_registerManual(L);
}

}  // namespace

int lua_get_AudioProfile_name(lua_State* L) {
    AudioProfile* self = duroz2d::checkSelf<AudioProfile>(L, __func__, duroz2d::NullObjectText::SelfLf);
    tolua_pushstring(L, self->name.c_str());
    return 1;
}

int lua_set_AudioProfile_name(lua_State* L) {
    AudioProfile* self = duroz2d::checkSelf<AudioProfile>(L, __func__, duroz2d::NullObjectText::SelfLf);
    if (setterValue(L, __func__, tolua_isstring)) {
        // nil passes the check but carries no text: the name becomes empty
        const char* text = lua_tostring(L, 2);
        self->name = text ? text : "";
    }
    return 0;
}

int lua_get_AudioProfile_maxInstances(lua_State* L) {
    AudioProfile* self = duroz2d::checkSelf<AudioProfile>(L, __func__, duroz2d::NullObjectText::SelfLf);
    tolua_pushnumber(L, static_cast<lua_Number>(self->maxInstances));
    return 1;
}

int lua_set_AudioProfile_maxInstances(lua_State* L) {
    AudioProfile* self = duroz2d::checkSelf<AudioProfile>(L, __func__, duroz2d::NullObjectText::SelfLf);
    uint32_t count = 0;
    if (setterValue(L, __func__, tolua_isnumber) && duroz2d::luaToUint32(L, 2, &count, __func__)) {
        self->maxInstances = count;
    }
    return 0;
}

int lua_get_AudioProfile_minDelay(lua_State* L) {
    AudioProfile* self = duroz2d::checkSelf<AudioProfile>(L, __func__, duroz2d::NullObjectText::SelfLf);
    tolua_pushnumber(L, self->minDelay);
    return 1;
}

int lua_set_AudioProfile_minDelay(lua_State* L) {
    AudioProfile* self = duroz2d::checkSelf<AudioProfile>(L, __func__, duroz2d::NullObjectText::SelfLf);
    if (setterValue(L, __func__, tolua_isnumber)) {
        self->minDelay = tolua_tonumber(L, 2, 0);
    }
    return 0;
}

int lua_duroz2dx_audioengine_AudioEngine_setFinishCallback(lua_State* L) {
    duroz2d::checkClassTable<AudioEngine>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        duroz2d::raiseWrongCount(L, duroz2d::WrongCount::Static, "ccexp.AudioEngine:setFinishCallback", argc, 2);
        return 0;
    }
    int32_t audioID = 0;
    if (!duroz2d::luaToInt32(L, 2, &audioID, "ccexp.AudioEngine:setFinishCallback")) {
        return luaL_error(L, "invalid arguments in function '%s'", __func__);
    }
    duroz2d::requireFunctionArg(L, 3, __func__);
    const int handler = duroz2d::refLuaFunction(L, 3);
    AudioEngine::setFinishCallback(audioID, FinishCallback{handler});
    return 0;
}

int lua_duroz2dx_audioengine_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, registerAudioEngine); }

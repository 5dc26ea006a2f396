// The hand-written part of module "ccexp"'s audio engine: the variables of
// "ccexp.AudioProfile", the static "setFinishCallback", and the opener that
// adds them after the generated registration.
#include <cstdint>
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "bindings/ModuleOpener.h"
#include "bindings/audioengine/GeneratedBindings.h"
#include "engine/audio/AudioEngine.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "bindings/ModuleRegistrars.h"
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

// Argument 1 of an accessor: a live profile, or the accessor's Lua error.
AudioProfile* profileSelf(lua_State* L, const char* function) {
    tolua_Error error;
    if (!tolua_isusertype(L, 1, kProfileType, 0, &error)) {
        tolua_error(L, ("#ferror in function '" + std::string(function) + "'.").c_str(), &error);
        return nullptr;
    }
    auto* self = static_cast<AudioProfile*>(tolua_tousertype(L, 1, nullptr));
    if (!self) {
        tolua_error(L, ("invalid 'self' in function '" + std::string(function) + "'\n").c_str(), nullptr);
    }
    return self;
}

// A setter takes exactly one value after self; `check` is its tolua++ test.
using ValueCheck = int (*)(lua_State*, int, int, tolua_Error*);

bool setterValue(lua_State* L, const char* function, ValueCheck check) {
    if (lua_gettop(L) - 1 != 1) {
        return false;
    }
    tolua_Error error;
    if (!check(L, 2, 0, &error)) {
        tolua_error(L, ("#ferror in function '" + std::string(function) + "'.").c_str(), &error);
        return false;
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
        tolua_variable(L, "name", lua_get_AudioProfile_name, lua_set_AudioProfile_name);
        tolua_variable(L, "maxInstances", lua_get_AudioProfile_maxInstances, lua_set_AudioProfile_maxInstances);
        tolua_variable(L, "minDelay", lua_get_AudioProfile_minDelay, lua_set_AudioProfile_minDelay);
    }
    lua_pop(L, 1);
    lua_duroz2dx_audioengine_AudioEngine_registerManual(L);
}

}  // namespace

int lua_get_AudioProfile_name(lua_State* L) {
    AudioProfile* self = profileSelf(L, "lua_get_AudioProfile_name");
    tolua_pushstring(L, self->name.c_str());
    return 1;
}

int lua_set_AudioProfile_name(lua_State* L) {
    AudioProfile* self = profileSelf(L, "lua_set_AudioProfile_name");
    if (setterValue(L, "lua_set_AudioProfile_name", tolua_isstring)) {
        // nil passes the check but carries no text: the name becomes empty
        const char* text = lua_tostring(L, 2);
        self->name = text ? text : "";
    }
    return 0;
}

int lua_get_AudioProfile_maxInstances(lua_State* L) {
    AudioProfile* self = profileSelf(L, "lua_get_AudioProfile_maxInstances");
    tolua_pushnumber(L, static_cast<lua_Number>(self->maxInstances));
    return 1;
}

int lua_set_AudioProfile_maxInstances(lua_State* L) {
    AudioProfile* self = profileSelf(L, "lua_set_AudioProfile_maxInstances");
    uint32_t count = 0;
    if (setterValue(L, "lua_set_AudioProfile_maxInstances", tolua_isnumber) &&
        duroz2d::luaToUint32(L, 2, &count, "lua_set_AudioProfile_maxInstances")) {
        self->maxInstances = count;
    }
    return 0;
}

int lua_get_AudioProfile_minDelay(lua_State* L) {
    AudioProfile* self = profileSelf(L, "lua_get_AudioProfile_minDelay");
    tolua_pushnumber(L, self->minDelay);
    return 1;
}

int lua_set_AudioProfile_minDelay(lua_State* L) {
    AudioProfile* self = profileSelf(L, "lua_set_AudioProfile_minDelay");
    if (setterValue(L, "lua_set_AudioProfile_minDelay", tolua_isnumber)) {
        self->minDelay = tolua_tonumber(L, 2, 0);
    }
    return 0;
}

int lua_duroz2dx_audioengine_AudioEngine_setFinishCallback(lua_State* L) {
    tolua_Error error;
    if (!duroz2d::isClassTableOf(L, 1, "ccexp.AudioEngine", 0, &error)) {
        tolua_error(L, "#ferror in function 'lua_duroz2dx_audioengine_AudioEngine_setFinishCallback'.", &error);
        return 0;
    }
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        luaL_error(L, "%s has wrong number of arguments: %d, was expecting %d\n ",
                   "ccexp.AudioEngine:setFinishCallback", argc, 2);
        return 0;
    }
    int32_t audioID = 0;
    if (!duroz2d::luaToInt32(L, 2, &audioID, "ccexp.AudioEngine:setFinishCallback")) {
        tolua_error(L, "invalid arguments in function 'lua_duroz2dx_audioengine_AudioEngine_setFinishCallback'",
                    nullptr);
        return 0;
    }
    if (!duroz2d::checkFunctionArg(L, 3, "LUA_FUNCTION", 0, &error)) {
        tolua_error(L, "#ferror in function 'lua_duroz2dx_audioengine_AudioEngine_setFinishCallback'.", &error);
        return 0;
    }
    const int handler = duroz2d::refLuaFunction(L, 3);
    AudioEngine::setFinishCallback(audioID, FinishCallback{handler});
    return 0;
}

int lua_duroz2dx_audioengine_openModule(lua_State* L) { return duroz2d::openModuleInGlobals(L, registerAudioEngine); }

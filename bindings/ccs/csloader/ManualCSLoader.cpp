// The hand-written functions of module "ccs" and of cc.CSLoader: the ones
// that take Lua functions, the cache's only way in, and the singletons'
// ends that leave no proxy pointing at a freed object.
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "bindings/cc/ManualModule.h"
#include "bindings/ccs/csloader/ManualCSLoader.h"
#include "bindings/csloader/GeneratedBindings.h"
#include "bindings/ccs/GeneratedBindings.h"
#include "engine/base/Log.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/CSLoader.h"
#include "engine/studio/SceneReader.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

using namespace duroz2d;
using durozstudio::timeline::ActionTimeline;
using durozstudio::timeline::ActionTimelineCache;

namespace {

// The script engine's own state, on which the callbacks push: a script
// may have called from a coroutine whose state is gone by then.
lua_State* engineState() { return LuaEngine::instance()->luaStack()->luaState(); }

// The proxy of a plain singleton reads as null once the object is gone.
void forgetSingletonProxy(void* object, const char* luaType) {
    if (object) {
        forgetPlainProxy(engineState(), object, luaType);
    }
}

}  // namespace

void destroyTimelineCacheForScripts() {
    forgetSingletonProxy(ActionTimelineCache::getInstance(), "ccs.ActionTimelineCache");
    ActionTimelineCache::destroyInstance();
}

void destroySceneReaderForScripts() {
    forgetSingletonProxy(durozstudio::SceneReader::getInstance(), "ccs.SceneReader");
    durozstudio::SceneReader::destroyInstance();
}

void destroyLoaderForScripts() {
    forgetSingletonProxy(CSLoader::getInstance(), "cc.CSLoader");
    CSLoader::destroyInstance();
}

int lua_duroz2dx_studio_ActionTimelineCache_getInstance(lua_State* L) {
    checkClassTable<ActionTimelineCache>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        raiseWrongCount(L, WrongCount::Static, "ccs.ActionTimelineCache:getInstance", argc, 0);
        return 0;
    }
    tolua_pushusertype(L, ActionTimelineCache::getInstance(), "ccs.ActionTimelineCache");
    return 1;
}

int lua_duroz2dx_CSLoader_createTimeline(lua_State* L) {
    checkClassTable<CSLoader>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Static, "cc.CSLoader:createTimeline", argc, 1);
        return 0;
    }
    std::string file;
    if (!luaToStdString(L, 2, &file, "cc.CSLoader:createTimeline")) {
        return 0;  // the reader has logged its line; the script gets nothing
    }
    nativeObjectToLua(L, "ccs.ActionTimeline", CSLoader::createTimeline(file));
    return 1;
}

int lua_duroz2dx_csloader_CSLoader_createNode(lua_State* L) {
    checkClassTable<CSLoader>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    std::string file;
    if (argc == 2 && luaToStdString(L, 2, &file, "cc.CSLoader:createNode")) {
        requireFunctionArg(L, 3, __func__);
        const int handler = refLuaFunction(L, 3);
        Node* node = CSLoader::createNode(file, [handler](Ref* object) {
            if (!object) {
                return;
            }
            lua_State* state = engineState();
            pushRefObject(state, object->_ID, &object->_luaID, object, "cc.Ref");
            LuaEngine::instance()->luaStack()->callHandler(handler, 1);
        });
        if (!node) {
            // No node to tie the function to: it goes now.
            LuaEngine::instance()->releaseHandler(handler);
            lua_pushnil(L);
            return 1;
        }
        ScriptHandlerMgr::getInstance()->addSequencedHandler(node, handler);
        nativeObjectToLua(L, "cc.Node", node);
        return 1;
    }
    if (argc == 1 && luaToStdString(L, 2, &file, "cc.CSLoader:createNode")) {
        nativeObjectToLua(L, "cc.Node", CSLoader::createNode(file));
        return 1;
    }
    raiseWrongCount(L, WrongCount::Overloads, "cc.CSLoader:createNode", argc, 1);
    return 0;
}

// The hand-written functions of the "ccs" classes, in this order: those of
// the armature animation, the data manager and the bone, the cache's
// "getInstance", the timeline's frame events.
int lua_duroz2dx_studio_registerManual(lua_State* L) {
    if (!L) {
        return 0;
    }
    lua_duroz2dx_studio_ArmatureAnimation_registerManual(L);
    lua_duroz2dx_studio_ArmatureDataManager_registerManual(L);
    lua_duroz2dx_studio_Bone_registerManual(L);
    lua_duroz2dx_studio_ActionTimelineCache_registerManual(L);
    lua_duroz2dx_studio_ActionTimeline_registerManual(L);
    return 0;
}

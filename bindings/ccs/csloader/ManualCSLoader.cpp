// The hand-written functions of cc.CSLoader: the timeline of a scene file,
// the node of one with a Lua function called back for each object made,
// and the loader's end that leaves no proxy pointing at a freed loader.
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "bindings/cc/ManualModule.h"
#include "bindings/ccs/csloader/ManualCSLoader.h"
#include "bindings/csloader/GeneratedBindings.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/CSLoader.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

using namespace duroz2d;
using durozstudio::timeline::ActionTimeline;

void destroyLoaderForScripts() {
    forgetSingletonProxy(CSLoader::getInstance(), "cc.CSLoader");
    CSLoader::destroyInstance();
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
            lua_State* state = scriptEngineState();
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

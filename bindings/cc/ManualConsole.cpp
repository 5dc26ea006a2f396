// Console commands written in Lua, answers on a console connection, and a
// pause of the calling thread. The console runs its commands on the main
// thread, so a command's Lua function shares the state with nothing else.
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "bindings/cc/Console.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/base/Console.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "script/LuaValueConversions.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

Console* consoleOf(lua_State* L, const char* wrapper, const char* debugName, int expected) {
    auto* console = checkSelf<Console>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != expected) {
        raiseWrongCount(L, WrongCount::Overloads, debugName, argc, expected);
    }
    return console;
}

// Whether one more sequenced handler fits under the console.
bool hasHandlerTypeLeft(Console* console) {
    int next = static_cast<int>(HandlerType::EVENT_CUSTOM_FIRST);
    for (const auto& pair : ScriptHandlerMgr::getInstance()->handlersOf(console)) {
        const int type = static_cast<int>(pair.first);
        if (type >= static_cast<int>(HandlerType::EVENT_CUSTOM_FIRST) &&
            type <= static_cast<int>(HandlerType::EVENT_CUSTOM_ENDED) && type + 1 > next) {
            next = type + 1;
        }
    }
    return next <= static_cast<int>(HandlerType::EVENT_CUSTOM_ENDED);
}

}  // namespace

// Stops the calling thread, the main one when a script calls it, and with
// it every frame, for the seconds given.
int lua_duroz2dx_Console_wait(lua_State* L) {
    consoleOf(L, __func__, "cc.Console:wait", 1);
    int32_t seconds = 0;
    if (!luaToInt32(L, 2, &seconds, "cc.Console:wait")) {
        return 0;
    }
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(seconds) * 1000));
    }
    return 0;
}

int lua_duroz2dx_Console_send(lua_State* L) {
    consoleOf(L, __func__, "cc.Console:send", 2);
    int32_t fd = 0;
    std::string text;
    const bool fdRead = luaToInt32(L, 2, &fd, "cc.Console:send");
    const bool textRead = luaToStdString(L, 3, &text, "cc.Console:send");
    if (fdRead && textRead) {
        Console::sendText(fd, text);
    }
    return 0;
}

int lua_duroz2dx_Console_addCommand(lua_State* L) {
    const char* wrapper = __func__;
    Console* console = consoleOf(L, wrapper, "cc.Console:addCommand", 2);
    ValueMap fields;
    const bool ok = luaToValueMap(L, 2, &fields, "cc.Console:addCommand");
    const std::string name = fields["name"].asString();
    const std::string help = fields["help"].asString();
    requireFunctionArg(L, 3, wrapper);
    if (ok && !hasHandlerTypeLeft(console)) {
        log("cc.Console:addCommand: the console holds its most commands from Lua; '%s' is not added", name.c_str());
    } else if (ok) {
        const int handler = refLuaFunction(L, 3);
        ScriptHandlerMgr::getInstance()->addSequencedHandler(console, handler);
        console->addCommand(Console::Command(name, help, [L, handler](int fd, const std::string& args) {
            LuaEngine* engine = LuaEngine::instance();
            if (!engine || !engine->luaStack() || engine->luaStack()->luaState() != L) {
                return;
            }
            tolua_pushnumber(L, fd);
            tolua_pushstring(L, args.c_str());
            engine->luaStack()->callHandler(handler, 2);
        }));
    }
    lua_settop(L, 1);
    return 1;
}

// The native side of "cc.WebSocket": the socket's events reach the Lua
// functions registered on it, kept under handler types 16 to 19.
#include "bindings/network/LuaWebSocket.h"

#include <string>

#include "engine/base/ScriptEngineProtocol.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "script/LuaValue.h"
#include "script/ScriptHandlerMgr.h"

using duroz2d::LuaWebSocket;
using duroz2d::ScriptHandlerMgr;
using HandlerType = ScriptHandlerMgr::HandlerType;
using duroz2d::network::WebSocket;

namespace {

int handlerOf(LuaWebSocket* ws, HandlerType type) {
    return ScriptHandlerMgr::getInstance()->findHandler(ws, type);
}

duroz2d::LuaStack* scriptStack() {
    auto* engine = dynamic_cast<duroz2d::LuaEngine*>(duroz2d::ScriptEngineManager::getInstance()->getScriptEngine());
    return engine ? engine->luaStack() : nullptr;
}

// Open, close and error: the handler is called with one argument, "".
void callCommonHandler(WebSocket* ws, HandlerType type) {
    auto* socket = dynamic_cast<LuaWebSocket*>(ws);
    if (!socket) {
        return;
    }
    const int handler = handlerOf(socket, type);
    duroz2d::ScriptEngineProtocol* engine = duroz2d::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!handler || !engine) {
        return;
    }
    duroz2d::CommonScriptData data(handler, "");
    duroz2d::ScriptEvent event(duroz2d::kCommonEvent, &data);
    engine->dispatchScriptEvent(&event);
}

void pushBinaryMessageToHandler(int handler, const unsigned char* bytes, size_t length) {
    duroz2d::LuaStack* stack = scriptStack();
    if (!bytes || handler <= 0 || !stack || !stack->luaState()) {
        return;
    }
    duroz2d::LuaValueList values;
    for (size_t i = 0; i < length; ++i) {
        values.push_back(duroz2d::LuaValue::fromInt(bytes[i]));
    }
    stack->pushValueArray(values);
    stack->callHandler(handler, 1);
}

}  // namespace

namespace duroz2d {

LuaWebSocket::~LuaWebSocket() { ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(this); }

void LuaWebSocket::onOpen(WebSocket* ws) { callCommonHandler(ws, HandlerType::WEB_SOCKET_OPENED); }

void LuaWebSocket::onClose(WebSocket* ws) { callCommonHandler(ws, HandlerType::WEB_SOCKET_CLOSED); }

void LuaWebSocket::onError(WebSocket* ws, const WebSocket::ErrorCode&) {
    callCommonHandler(ws, HandlerType::WEB_SOCKET_FAILED);
}

void LuaWebSocket::onMessage(WebSocket* ws, const WebSocket::Data& data) {
    auto* socket = dynamic_cast<LuaWebSocket*>(ws);
    if (!socket) {
        return;
    }
    const int handler = handlerOf(socket, HandlerType::WEB_SOCKET_RECEIVED);
    const size_t length = data.len > 0 ? static_cast<size_t>(data.len) : 0;
    if (data.isBinary) {
        pushBinaryMessageToHandler(handler, reinterpret_cast<const unsigned char*>(data.bytes), length);
        return;
    }
    if (LuaStack* stack = scriptStack()) {
        stack->pushStringBytes(data.bytes, length);
        stack->callHandler(handler, 1);
    }
}

}  // namespace duroz2d

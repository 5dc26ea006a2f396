#pragma once
#include "engine/network/WebSocket.h"

namespace duroz2d {

// The native side of a script's "cc.WebSocket": the engine's socket, which
// is its own delegate, calling the Lua functions registered on it under
// handler types 16 (open) to 19 (error). Its Lua proxy owns it.
class LuaWebSocket : public network::WebSocket, public network::WebSocket::Delegate {
public:
    // Drops every handler of the socket (and the Lua functions they hold).
    ~LuaWebSocket() override;

    void onOpen(network::WebSocket* ws) override;
    void onMessage(network::WebSocket* ws, const network::WebSocket::Data& data) override;
    void onClose(network::WebSocket* ws) override;
    void onError(network::WebSocket* ws, const network::WebSocket::ErrorCode& error) override;
};

}  // namespace duroz2d

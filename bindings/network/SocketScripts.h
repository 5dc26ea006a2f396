#pragma once
#include <cstddef>

namespace duroz2d {

// One of LuaSocket's Lua modules: its name for `require` and its source
// text, taken at build time from the installed LuaSocket package.
struct SocketScript {
    const char* name;
    const char* text;
    size_t length;
};

// "ltn12", "mime", "socket.ftp", "socket.headers", "socket.http",
// "socket.mbox", "socket.smtp", "socket.tp", "socket.url", "socket".
constexpr size_t kSocketScriptCount = 10;
extern const SocketScript kSocketScripts[kSocketScriptCount];

}  // namespace duroz2d

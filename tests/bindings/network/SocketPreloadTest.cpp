#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bindings/network/SocketScripts.h"
#include "tests/bindings/network/NetworkBindingsFixture.h"
#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace test {
namespace {

using SocketPreloadTest = NetworkBindingsFixture;

TEST_F(SocketPreloadTest, TwelveModulesArePreloadedTwoOfThemNative) {
    ASSERT_EQ(run("names = {} kinds = {}\n"
                  "for name, f in pairs(package.preload) do\n"
                  "  names[#names + 1] = name\n"
                  "  kinds[name] = debug.getinfo(f, 'S').what\n"
                  "end\n"
                  "table.sort(names)"),
              "");
    EXPECT_EQ(eval("table.concat(names, ' ')"),
              "ltn12 mime mime.core socket socket.core socket.ftp socket.headers socket.http socket.mbox "
              "socket.smtp socket.tp socket.url");
    expectValues({{"kinds['socket.core']", "C"}, {"kinds['mime.core']", "C"}, {"kinds['socket.http']", "main"}});
}

TEST_F(SocketPreloadTest, RequireNeedsNoSearchPath) {
    run("package.path = '' package.cpath = ''");
    expectValues({
        {"require('socket')._VERSION", "LuaSocket 3.0.0"},
        {"require('socket.url')._VERSION", "URL 1.0.3"},
        {"require('ltn12')._VERSION", "LTN12 1.0.3"},
        {"require('mime').b64('duroz')", "ZHVyb3o="},
        {"require('socket.url').escape('a b')", "a%20b"},
        {"type(require('socket.http').request)", "function"},
        {"type(require('socket.smtp').send)", "function"},
        {"type(require('socket.ftp').get)", "function"},
        {"type(require('socket.mbox').parse)", "function"},
        {"type(require('socket.headers').canonic)", "table"},
        {"type(require('socket.tp').connect)", "function"},
    });
}

TEST_F(SocketPreloadTest, AScriptsOwnPreloadWins) {
    run("package.preload['socket'] = function() return 'mine' end");
    EXPECT_EQ(eval("require('socket')"), "mine");
}

TEST_F(SocketPreloadTest, TheTextsAreTheInstalledFiles) {
    const char* files[kSocketScriptCount] = {"ltn12.lua",          "mime.lua",        "socket/ftp.lua",
                                             "socket/headers.lua", "socket/http.lua", "socket/mbox.lua",
                                             "socket/smtp.lua",    "socket/tp.lua",   "socket/url.lua",
                                             "socket.lua"};
    for (size_t i = 0; i < kSocketScriptCount; ++i) {
        std::ifstream in(std::string("/usr/share/lua/5.1/") + files[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(std::string(kSocketScripts[i].text, kSocketScripts[i].length), text.str()) << files[i];
    }
}

TEST_F(SocketPreloadTest, SocketHttpFetchesFromALoopbackServer) {
    LoopbackHttpServer server;
    run("package.path = '' package.cpath = ''");
    // A blocking request: the server answers on threads of its own.
    ASSERT_EQ(run("body, code = require('socket.http').request('" + server.url("/bytes/300") + "')"), "");
    expectValues({{"code", "200"}, {"#body", "300"}});
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

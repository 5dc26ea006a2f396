#include <gtest/gtest.h>

#include "engine/base/Console.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

class ConsoleBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        console = new Console();
        console->autorelease();
        Console::Command debug("debug", "debug switches");
        debug.addSubCommand(Console::Command("msg", "engine messages"));
        console->addCommand(debug);
        setGlobal("console", console, "cc.Console");
    }

    Console* console = nullptr;
};

TEST_F(ConsoleBindings, ScriptsCannotMakeAConsole) { EXPECT_EQ(eval("cc.Console.new"), "nil"); }

TEST_F(ConsoleBindings, AddSubCommandNeverFits) {
    expectRaised({
        {"console:addSubCommand('help', {})", "cc.Console:addSubCommand has wrong number of arguments: 2, was expecting 2 \n"},
        {"console:addSubCommand('debug', 'msg')", "cc.Console:addSubCommand has wrong number of arguments: 2, was expecting 2 \n"},
    });
}

TEST_F(ConsoleBindings, DelSubCommandTakesTheNames) {
    EXPECT_EQ(eval("console:delSubCommand('debug', 'msg') == console"), "true");
    EXPECT_NE(console->getCommand("debug"), nullptr);
    EXPECT_EQ(console->getSubCommand("debug", "msg"), nullptr);
    EXPECT_EQ(raised("console:delSubCommand('debug')"),
              "cc.Console:delSubCommand has wrong number of arguments: 1, was expecting 2 \n");
}

TEST_F(ConsoleBindings, CommandRecordsReachLuaAsNil) {
    expectValues({
        {"select('#', console:getCommand('debug'))", "1"},
        {"console:getCommand('debug')", "nil"},
        {"console:getSubCommand('debug', 'msg')", "nil"},
        {"console:delCommand('debug') == console", "true"},
    });
    EXPECT_EQ(console->getCommand("debug"), nullptr);
}

TEST_F(ConsoleBindings, ListenersAnswerWithTheEnginesSuccess) {
    expectValues({
        {"console:listenOnTCP(70000)", "false"},
        {"console:listenOnTCP(0)", "true"},
        {"console:listenOnTCP(0)", "false"},
        {"console:log('to the clients') == console", "true"},
    });
    EXPECT_EQ(console->takePendingLog(), std::vector<std::string>{"to the clients"});
    EXPECT_EQ(eval("console:stop() == console"), "true");
    EXPECT_FALSE(console->isListening());
    expectValues({
        {"console:listenOnFileDescriptor(-1)", "false"},
        {"console:setBindAddress('127.0.0.1') == console", "true"},
    });
    EXPECT_EQ(console->getBindAddress(), "127.0.0.1");
    EXPECT_EQ(raised("console:listenOnTCP('port')"), "invalid arguments in function 'lua_duroz2dx_Console_listenOnTCP'");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

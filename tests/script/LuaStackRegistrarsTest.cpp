#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "script/LuaModuleRegistrars.h"
#include "script/LuaStack.h"

namespace duroz2d {
namespace test {
namespace {

std::vector<std::string> recorded;

// The mark, with what the registrar found on the state: the stack's own
// "print", the "ScriptHandlerMgr" class.
int record(lua_State* L, const std::string& mark) {
    std::string seen = mark;
    lua_getglobal(L, "print");
    if (lua_tocfunction(L, -1) == &luaPrintFunction) {
        seen += " print";
    }
    lua_getglobal(L, "ScriptHandlerMgr");
    if (!lua_isnil(L, -1)) {
        seen += " handlers";
    }
    lua_pop(L, 2);
    recorded.push_back(seen);
    return 0;
}

int first(lua_State* L) { return record(L, "first"); }
int second(lua_State* L) { return record(L, "second"); }
int third(lua_State* L) { return record(L, "third"); }

const luaL_Reg kTwo[] = {{"first", first}, {"second", second}, {nullptr, nullptr}};
// Nothing after the end is run.
const luaL_Reg kEndedEarly[] = {{"second", second}, {nullptr, nullptr}, {"third", third}, {nullptr, nullptr}};

// Each test installs lists of its own; the bindings' lists come back after
// it, and so do the Lua type names that a set-up with them fills in (a
// set-up starts the process-wide table of type names anew).
class LuaStackRegistrars : public ::testing::Test {
protected:
    void SetUp() override {
        saved = installedLuaStackRegistrars();
        recorded.clear();
    }
    void TearDown() override {
        installLuaStackRegistrars(saved);
        if (madeStack) {
            newStack()->release();
        }
    }

    void install(const luaL_Reg* setUp, const luaL_Reg* bindingModules) {
        duroz2d::LuaStackRegistrars lists;
        lists.setUp = setUp;
        lists.bindingModules = bindingModules;
        installLuaStackRegistrars(lists);
    }

    // A stack set up with the lists installed now, held by the caller.
    LuaStack* newStack() {
        madeStack = true;
        LuaStack* stack = LuaStack::createStack();
        stack->retain();
        PoolManager::getInstance()->getCurrentPool()->clear();
        return stack;
    }

    duroz2d::LuaStackRegistrars saved;
    bool madeStack = false;
};

TEST_F(LuaStackRegistrars, RunRegistrarsCallsEachInOrderUpToTheEnd) {
    lua_State* L = luaL_newstate();
    runRegistrars(L, kTwo);
    runRegistrars(L, kEndedEarly);
    runRegistrars(L, nullptr);
    lua_close(L);
    EXPECT_EQ(recorded, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(LuaStackRegistrars, SetUpRunsItsListAfterPrintAndBeforeTheHandlerManager) {
    install(kTwo, kEndedEarly);
    LuaStack* stack = newStack();
    EXPECT_EQ(recorded, (std::vector<std::string>{"first print", "second print"}));
    recorded.clear();
    record(stack->luaState(), "after");
    EXPECT_EQ(recorded, (std::vector<std::string>{"after print handlers"}));
    stack->release();
}

TEST_F(LuaStackRegistrars, SecondStageRunsItsOwnList) {
    install(kEndedEarly, kTwo);
    LuaStack* stack = newStack();
    recorded.clear();
    EXPECT_EQ(registerBindingModules(stack->luaState()), 1);
    EXPECT_EQ(recorded, (std::vector<std::string>{"first print handlers", "second print handlers"}));
    stack->release();
}

TEST_F(LuaStackRegistrars, WithNothingInstalledAStackHasOnlyItsOwnFunctions) {
    install(nullptr, nullptr);
    LuaStack* stack = newStack();
    lua_State* L = stack->luaState();
    EXPECT_EQ(registerBindingModules(L), 1);
    record(L, "bare");
    EXPECT_EQ(recorded, (std::vector<std::string>{"bare print handlers"}));
    lua_getglobal(L, "cc");
    EXPECT_TRUE(lua_isnil(L, -1));
    stack->release();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

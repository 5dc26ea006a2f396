#include "services/PluginSlot.h"

#include <gtest/gtest.h>

#include <string>

#include "services/ScriptCallback.h"
#include "tests/services/ServiceScriptFixture.h"

namespace duroz2d {
namespace brinmar {
namespace {

// Results reach Lua through the callbacks, so the slot is tested on the real
// script engine. `answer(code, result, text)` and `destroySlot()` let a
// script's own callback re-enter the slot.
class PluginSlotTest : public test::ServiceScriptFixture {
protected:
    void SetUp() override {
        test::ServiceScriptFixture::SetUp();
        lua_register(L, "answer", &answerFromLua);
        lua_register(L, "destroySlot", &destroyFromLua);
    }

    void TearDown() override {
        PluginSlot::destoryInstance();
        test::ServiceScriptFixture::TearDown();
    }

    PluginSlot* slot() { return PluginSlot::getInstance(); }

    // A retained callback whose call function is `expression`; its release
    // function records "released" and the id.
    ScriptCallback* callback(int id, const std::string& expression = "record") {
        ScriptCallback* made = makeCallback(id, expression);
        made->retain();
        drain();
        return made;
    }

    static int answerFromLua(lua_State* S) {
        PluginSlot::getInstance()->onCommandResult(static_cast<int>(lua_tointeger(S, 1)),
                                                   static_cast<int>(lua_tointeger(S, 2)), lua_tostring(S, 3));
        return 0;
    }

    static int destroyFromLua(lua_State* S) {
        PluginSlot::destoryInstance();
        return 0;
    }
};

TEST_F(PluginSlotTest, RequestCodesAreTheSmallestNotWaiting) {
    ScriptCallback* cb = callback(1);
    EXPECT_EQ(slot()->getPluginRequestCode(cb), 0);
    EXPECT_EQ(slot()->getPluginRequestCode(cb), 1);
    EXPECT_EQ(slot()->getPluginRequestCode(cb), 2);
    EXPECT_EQ(cb->getReferenceCount(), 4u);
    slot()->onCommandResult(1, 0, nullptr);
    EXPECT_EQ(cb->getReferenceCount(), 3u);
    EXPECT_EQ(slot()->getPluginRequestCode(cb), 1);
    EXPECT_EQ(slot()->getPluginRequestCode(nullptr), -1);
    EXPECT_EQ(slot()->getPluginRequestCode(cb), 3);
    cb->release();
}

TEST_F(PluginSlotTest, AResultCallsTheScriptOnceWithTheIdResultAndText) {
    ScriptCallback* cb = callback(7);
    slot()->getPluginRequestCode(cb);
    int code = slot()->getPluginRequestCode(cb);
    slot()->onCommandResult(code, 0, "paid");
    slot()->onCommandResult(code, 5, "again");
    ASSERT_EQ(callCount(), 1);
    EXPECT_EQ(eval("calls[1].n"), "3");
    EXPECT_EQ(eval("calls[1][1] .. ',' .. calls[1][2] .. ',' .. calls[1][3]"), "7,0,paid");

    slot()->onCommandResult(0, -2, nullptr);
    ASSERT_EQ(callCount(), 2);
    EXPECT_EQ(eval("calls[2].n"), "2");
    EXPECT_EQ(eval("calls[2][2]"), "-2");
    slot()->onCommandResult(99, 0, "never asked for");
    EXPECT_EQ(callCount(), 2);
    cb->release();
    EXPECT_EQ(eval("calls[3][1]"), "released");
}

TEST_F(PluginSlotTest, DestroyingTheSlotReleasesWaitingCallbacksWithoutCallingThem) {
    ScriptCallback* first = callback(1);
    ScriptCallback* second = callback(2);
    slot()->getPluginRequestCode(first);
    slot()->getPluginRequestCode(second);
    first->release();
    second->release();
    EXPECT_EQ(callCount(), 0);
    PluginSlot::destoryInstance();
    ASSERT_EQ(callCount(), 2);
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2] .. calls[2][1] .. calls[2][2]"), "released1released2");
    PluginSlot::destoryInstance();
    ScriptCallback* third = callback(3);
    EXPECT_EQ(slot()->getPluginRequestCode(third), 0) << "a new slot starts empty";
    third->release();
}

TEST_F(PluginSlotTest, ACallbackMayAnswerItsOwnCodeAgain) {
    ScriptCallback* cb = callback(4, "function(id, result) record(id, result) answer(0, 9, 'twice') end");
    slot()->getPluginRequestCode(cb);
    cb->release();
    slot()->onCommandResult(0, 1, nullptr);
    ASSERT_EQ(callCount(), 2);
    EXPECT_EQ(eval("calls[1][2]"), "1");
    EXPECT_EQ(eval("calls[2][1]"), "released");
}

TEST_F(PluginSlotTest, ACallbackMayDestroyTheSlot) {
    ScriptCallback* answered = callback(5, "function(id) record(id) destroySlot() end");
    ScriptCallback* waiting = callback(6);
    slot()->getPluginRequestCode(answered);
    slot()->getPluginRequestCode(waiting);
    answered->release();
    waiting->release();
    slot()->onCommandResult(0, 0, nullptr);
    ASSERT_EQ(callCount(), 3);
    EXPECT_EQ(eval("calls[1][1]"), "5");
    EXPECT_EQ(eval("calls[2][1] .. calls[2][2]"), "released6");
    EXPECT_EQ(eval("calls[3][1] .. calls[3][2]"), "released5");
}

TEST_F(PluginSlotTest, ThisPlatformHasNoPlugin) {
    EXPECT_EQ(slot()->getPlugin("payment"), nullptr);
    EXPECT_EQ(slot()->getPlugin("payment"), nullptr);
    EXPECT_EQ(slot()->getPlugin(nullptr), nullptr);
}

// The smallest plugin there can be, to see the base's own operations.
class NullPlugin : public StandardPlugin {
public:
    void changeConfigs(const char*) override {}
    void sendCommand(int, int, const char*) override {}
    void setDebugMode(bool) override {}
};

struct FunctionCase {
    unsigned int mask;
    int id;
    bool offered;
};

TEST(StandardPluginTest, FunctionIdsNameBitsByTheirLowFiveBits) {
    const FunctionCase cases[] = {
        {2, 1, true},  {2, 33, true},           {2, 0, false}, {2, 2, false},
        {1u << 31, 31, true}, {1u << 31, -1, true}, {1, 32, true}, {0xFFFFFFFFu, 7, true},
    };
    NullPlugin plugin;
    for (const FunctionCase& c : cases) {
        plugin.initPlugin(c.mask, "info");
        EXPECT_EQ(plugin.checkPluginFunc(c.id), c.offered) << c.mask << " " << c.id;
    }
}

TEST(StandardPluginTest, TheInfoIsCopied) {
    NullPlugin plugin;
    std::string info = "store v2";
    plugin.initPlugin(0, info.c_str());
    info = "changed";
    EXPECT_STREQ(plugin.getPluginInfo(), "store v2");
    plugin.initPlugin(0, nullptr);
    EXPECT_STREQ(plugin.getPluginInfo(), "");
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

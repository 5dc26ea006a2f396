#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "script/LuaStack.h"
#include "tests/script/LuaEngineFixture.h"

namespace duroz2d {
namespace test {
namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;
using Pairs = ScriptHandlerMgr::VecHandlerPairs;

class ScriptHandlerMgrTest : public LuaEngineFixture {
protected:
    // Any address serves: the manager neither reads nor retains its objects.
    int objectA = 0;
    int objectB = 0;
};

TEST_F(ScriptHandlerMgrTest, SettingATypeAgainReplacesAndReleasesTheOldHandler) {
    int first = recordingHandler();
    int second = recordingHandler();
    mgr()->setHandler(&objectA, first, HandlerType::NODE_LIFECYCLE);
    mgr()->setHandler(&objectA, 7, HandlerType::MENU_ITEM_TAP);
    mgr()->setHandler(&objectA, second, HandlerType::NODE_LIFECYCLE);

    EXPECT_EQ(mgr()->handlersOf(&objectA),
              (Pairs{{HandlerType::MENU_ITEM_TAP, 7}, {HandlerType::NODE_LIFECYCLE, second}}));
    EXPECT_FALSE(hasFunction(first));
    EXPECT_TRUE(hasFunction(second));
}

TEST_F(ScriptHandlerMgrTest, SettingTheIdATypeAlreadyHoldsKeepsItsFunction) {
    int handler = recordingHandler();
    mgr()->setHandler(&objectA, handler, HandlerType::LAYER_TOUCH);
    mgr()->setHandler(&objectA, handler, HandlerType::LAYER_TOUCH);

    EXPECT_EQ(mgr()->handlersOf(&objectA), (Pairs{{HandlerType::LAYER_TOUCH, handler}}));
    EXPECT_TRUE(hasFunction(handler));
}

TEST_F(ScriptHandlerMgrTest, RemovingOneHandlerKeepsTheOthersInOrder) {
    int touch = recordingHandler();
    mgr()->setHandler(&objectA, 1, HandlerType::NODE_LIFECYCLE);
    mgr()->setHandler(&objectA, touch, HandlerType::LAYER_TOUCH);
    mgr()->setHandler(&objectA, 3, HandlerType::LAYER_KEYPAD);
    mgr()->setHandler(&objectB, 4, HandlerType::LAYER_TOUCH);

    mgr()->removeHandler(&objectA, HandlerType::LAYER_TOUCH);

    EXPECT_EQ(mgr()->handlersOf(&objectA),
              (Pairs{{HandlerType::NODE_LIFECYCLE, 1}, {HandlerType::LAYER_KEYPAD, 3}}));
    EXPECT_EQ(mgr()->findHandler(&objectB, HandlerType::LAYER_TOUCH), 4);
    EXPECT_FALSE(hasFunction(touch));
}

TEST_F(ScriptHandlerMgrTest, MissingObjectsAndTypesFindNothingAndChangeNothing) {
    mgr()->setHandler(nullptr, 5, HandlerType::NODE_LIFECYCLE);
    mgr()->setHandler(&objectA, 5, HandlerType::NODE_LIFECYCLE);
    mgr()->removeHandler(&objectA, HandlerType::LAYER_TOUCH);
    mgr()->removeHandler(&objectB, HandlerType::NODE_LIFECYCLE);
    mgr()->removeHandler(nullptr, HandlerType::NODE_LIFECYCLE);
    mgr()->removeObjectAllHandlers(&objectB);
    mgr()->removeObjectAllHandlers(nullptr);

    EXPECT_EQ(mgr()->findHandler(nullptr, HandlerType::NODE_LIFECYCLE), 0);
    EXPECT_EQ(mgr()->findHandler(&objectB, HandlerType::NODE_LIFECYCLE), 0);
    EXPECT_EQ(mgr()->findHandler(&objectA, HandlerType::LAYER_TOUCH), 0);
    EXPECT_EQ(mgr()->findHandler(&objectA, HandlerType::NODE_LIFECYCLE), 5);
}

TEST_F(ScriptHandlerMgrTest, RemovingAllHandlersOfAnObjectReleasesEachOfThem) {
    int first = recordingHandler();
    int second = recordingHandler();
    int other = recordingHandler();
    mgr()->setHandler(&objectA, first, HandlerType::NODE_LIFECYCLE);
    mgr()->addSequencedHandler(&objectA, second);
    mgr()->setHandler(&objectB, other, HandlerType::NODE_LIFECYCLE);

    mgr()->removeObjectAllHandlers(&objectA);

    EXPECT_TRUE(mgr()->handlersOf(&objectA).empty());
    EXPECT_FALSE(hasFunction(first));
    EXPECT_FALSE(hasFunction(second));
    EXPECT_TRUE(hasFunction(other));
}

// Each row: plain types set first, then the types that sequenced handlers get.
struct SequenceCase {
    const char* name;
    std::vector<HandlerType> plain;
    std::vector<int> expected;
};

TEST_F(ScriptHandlerMgrTest, SequencedTypesCountFromTheFirstCustomTypeAndNeverMeetPlainOnes) {
    const SequenceCase cases[] = {
        {"fresh object", {}, {10000, 10001, 10002}},
        {"after a plain type 0", {HandlerType::NODE_LIFECYCLE}, {10000, 10001}},
        {"after several plain types",
         {HandlerType::EVENT_FOCUS_CHANGE, HandlerType::NODE_LIFECYCLE},
         {10000, 10001}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        int object = 0;
        for (HandlerType type : c.plain) {
            mgr()->setHandler(&object, 1, type);
        }
        for (int expected : c.expected) {
            EXPECT_EQ(static_cast<int>(mgr()->addSequencedHandler(&object, 2)), expected);
        }
        mgr()->reset();
    }
}

TEST_F(ScriptHandlerMgrTest, SequencingAfterRemovingTheOnlyHandlerStartsAgain) {
    mgr()->setHandler(&objectA, recordingHandler(), HandlerType::NODE_LIFECYCLE);
    mgr()->removeHandler(&objectA, HandlerType::NODE_LIFECYCLE);

    EXPECT_EQ(mgr()->findHandler(&objectA, HandlerType::NODE_LIFECYCLE), 0);
    EXPECT_EQ(mgr()->addSequencedHandler(&objectA, 9), HandlerType::EVENT_CUSTOM_FIRST);
}

TEST_F(ScriptHandlerMgrTest, SequencedHandlersPastTheLastCustomTypeAreReportedButStillReleased) {
    for (int i = 0; i <= 1000; ++i) {
        mgr()->addSequencedHandler(&objectA, 0);
    }
    EXPECT_EQ(mgr()->handlersOf(&objectA).back().first, HandlerType::EVENT_CUSTOM_ENDED);
    EXPECT_FALSE(logs.contains("handlerType <= HandlerType::EVENT_CUSTOM_ENDED"));

    int late = recordingHandler();
    EXPECT_EQ(static_cast<int>(mgr()->addSequencedHandler(&objectA, late)), 11001);
    EXPECT_TRUE(logs.contains("handlerType <= HandlerType::EVENT_CUSTOM_ENDED"));

    mgr()->removeObjectAllHandlers(&objectA);
    EXPECT_FALSE(hasFunction(late));
}

TEST_F(ScriptHandlerMgrTest, ASequencedHandlerForNoObjectIsReportedAndNotStored) {
    int handler = recordingHandler();
    EXPECT_EQ(mgr()->addSequencedHandler(nullptr, handler), HandlerType::EVENT_CUSTOM_FIRST);
    EXPECT_TRUE(logs.contains("nullptr != object"));
    EXPECT_TRUE(mgr()->handlersOf(nullptr).empty());
    EXPECT_TRUE(hasFunction(handler));
}

TEST_F(ScriptHandlerMgrTest, AnObjectsHandlersAreReleasedWhenItDies) {
    Node* node = Node::create();
    node->retain();
    int lifecycle = recordingHandler();
    int sequenced = recordingHandler();
    mgr()->setHandler(node, lifecycle, HandlerType::NODE_LIFECYCLE);
    mgr()->addSequencedHandler(node, sequenced);
    void* address = node;

    node->release();
    PoolManager::getInstance()->getCurrentPool()->clear();

    EXPECT_TRUE(mgr()->handlersOf(address).empty());
    EXPECT_FALSE(hasFunction(lifecycle));
    EXPECT_FALSE(hasFunction(sequenced));
}

// ---- LuaCallFunc ----

TEST_F(ScriptHandlerMgrTest, CallFuncWithoutItsLuaHandlerCannotBeCloned) {
    LuaCallFunc* action = LuaCallFunc::create([](void*, Node*) {});
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->clone(), nullptr);
}

TEST_F(ScriptHandlerMgrTest, CallFuncCloneOwnsACopyOfTheHandler) {
    std::vector<void*> executed;
    LuaCallFunc* action = LuaCallFunc::create([&executed](void* self, Node*) { executed.push_back(self); });
    int handler = recordingHandler("'original'");
    mgr()->setHandler(action, handler, HandlerType::CALL_FUNC_ACTION);

    LuaCallFunc* copy = action->clone();
    ASSERT_NE(copy, nullptr);
    int copied = mgr()->findHandler(copy, HandlerType::CALL_FUNC_ACTION);
    EXPECT_NE(copied, 0);
    EXPECT_NE(copied, handler);
    EXPECT_EQ(lua_gettop(L), 0);

    // The same Lua function under both ids.
    EXPECT_EQ(engine->luaStack()->callHandler(copied, 0), 0);
    EXPECT_EQ(callCount(), 1);

    // The copy runs the same native function, with itself as the action.
    copy->execute();
    EXPECT_EQ(executed, std::vector<void*>{copy});

    // Dropping the copy's handler leaves the original's.
    mgr()->removeObjectAllHandlers(copy);
    EXPECT_FALSE(hasFunction(copied));
    EXPECT_TRUE(hasFunction(handler));
}

TEST_F(ScriptHandlerMgrTest, CallFuncExecutesItsFunctionWithTheTarget) {
    Node* target = Node::create();
    Node* seen = nullptr;
    LuaCallFunc* action = LuaCallFunc::create([&seen](void*, Node* node) { seen = node; });
    action->startWithTarget(target);
    action->step(0.0f);
    EXPECT_EQ(seen, target);
}

// ---- The Lua class "ScriptHandlerMgr" ----

class ScriptHandlerMgrLuaTest : public ScriptHandlerMgrTest {
protected:
    void SetUp() override {
        ScriptHandlerMgrTest::SetUp();
        layer = Node::create();
        pushAs(layer, "cc.Node");
        lua_setglobal(L, "layer");
        ASSERT_EQ(run("mgr = ScriptHandlerMgr:getInstance()"), "");
    }
    Node* layer = nullptr;
};

TEST_F(ScriptHandlerMgrLuaTest, ScriptsRegisterAndUnregisterHandlersByTypeNumber) {
    ASSERT_EQ(run("results = {n = select('#', mgr:registerScriptHandler(layer, record, 4.9))}"), "");
    EXPECT_EQ(eval("results.n"), "0");
    int handler = mgr()->findHandler(layer, HandlerType::LAYER_TOUCH);
    EXPECT_NE(handler, 0);

    ASSERT_EQ(run("results = {n = select('#', mgr:unregisterScriptHandler(layer, 4))}"), "");
    EXPECT_EQ(eval("results.n"), "0");
    EXPECT_EQ(mgr()->findHandler(layer, HandlerType::LAYER_TOUCH), 0);
    EXPECT_FALSE(hasFunction(handler));

    ASSERT_EQ(run("mgr:registerScriptHandler(layer, record, 5)\n"
                  "mgr:registerScriptHandler(layer, record, 6)\n"
                  "results = {n = select('#', mgr:removeObjectAllHandlers(layer))}"),
              "");
    EXPECT_EQ(eval("results.n"), "0");
    EXPECT_TRUE(mgr()->handlersOf(layer).empty());
}

TEST_F(ScriptHandlerMgrLuaTest, RegisteringForNilStoresTheFunctionButFilesNothing) {
    int before = recordingHandler();
    ASSERT_EQ(run("mgr:registerScriptHandler(nil, record, 4)"), "");
    int after = recordingHandler();
    EXPECT_EQ(after, before + 2);
    EXPECT_TRUE(mgr()->handlersOf(nullptr).empty());
}

TEST_F(ScriptHandlerMgrLuaTest, GetInstanceIsThePlainManager) {
    EXPECT_EQ(eval("tolua.type(mgr)"), "ScriptHandlerMgr");
    EXPECT_EQ(eval("rawequal(mgr, ScriptHandlerMgr:getInstance())"), "true");
}

struct MisuseCase {
    const char* code;
    const char* message;
};

TEST_F(ScriptHandlerMgrLuaTest, MisuseRaisesTheFunctionsOwnErrors) {
    const MisuseCase cases[] = {
        {"ScriptHandlerMgr.getInstance()", "error in function 'getInstance'."},
        {"ScriptHandlerMgr:getInstance(1)", "error in function 'getInstance'."},
        {"mgr:registerScriptHandler(layer, 'f', 4)", "[not function]"},
        {"mgr:registerScriptHandler(layer, record)", "error in function 'registerScriptHandler'."},
        {"mgr:registerScriptHandler(layer, record, 4, 5)", "error in function 'registerScriptHandler'."},
        {"mgr:unregisterScriptHandler(layer, 'x')", "error in function 'unregisterScriptHandler'."},
        {"mgr:removeObjectAllHandlers(1)", "error in function 'removeObjectAllHandlers'."},
        {"ScriptHandlerMgr.registerScriptHandler(nil, layer, record, 4)",
         "invalid 'scriptHanlderMgr' in function 'tolua_Duroz2d_ScriptHandlerMgr_registerScriptHandler00'\n"},
        {"ScriptHandlerMgr.unregisterScriptHandler(nil, layer, 4)",
         "invalid 'scriptHanlderMgr' in function 'tolua_Duroz2d_ScriptHandlerMgr_unregisterScriptHandler00'\n"},
        {"ScriptHandlerMgr.removeObjectAllHandlers(nil, layer)",
         "invalid 'scriptHanlderMgr' in function 'tolua_Duroz2d_ScriptHandlerMgr_removeObjectAllHandlers00'\n"},
    };
    for (const MisuseCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_NE(run(c.code).find(c.message), std::string::npos) << run(c.code);
    }
    EXPECT_TRUE(mgr()->handlersOf(layer).empty());
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

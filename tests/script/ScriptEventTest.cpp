#include <vector>

#include "engine/2d/Action.h"
#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/base/Event.h"
#include "engine/base/Touch.h"
#include "engine/base/Types.h"
#include <tolua++.h>

#include "tests/script/LuaEngineFixture.h"

namespace duroz2d {
namespace test {
namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

class ScriptEventTest : public LuaEngineFixture {
protected:
    void SetUp() override {
        LuaEngineFixture::SetUp();
        layer = Layer::create();
        pushAs(layer, "cc.Layer");
        lua_settop(L, 0);
    }

    int dispatch(int32_t kind, void* data) {
        ScriptEvent event(kind, data);
        return engine->dispatchScriptEvent(&event);
    }

    // A handler of the given type on the layer that records its arguments.
    void onLayer(HandlerType type, const std::string& result = "nil") {
        mgr()->setHandler(layer, recordingHandler(result), type);
    }

    Layer* layer = nullptr;
};

TEST_F(ScriptEventTest, EventsThatAreNotDeliveredTouchNothing) {
    onLayer(HandlerType::NODE_LIFECYCLE);
    onLayer(HandlerType::LAYER_TOUCH);
    Touch touch;
    int32_t badAction = 5;
    BasicScriptData badNode(layer, &badAction);
    TouchScriptData badPhase(4, layer, &touch, nullptr);
    BasicScriptData anything(layer, &badAction);

    struct Case {
        const char* name;
        int32_t kind;
        void* data;
    };
    const Case cases[] = {
        {"control kind 8", kControlEvent, &anything}, {"kind 10", 10, &anything},
        {"negative kind", -1, &anything},            {"no record", kNodeEvent, nullptr},
        {"node action 5", kNodeEvent, &badNode},     {"touch phase 4", kTouchEvent, &badPhase},
    };
    lua_pushinteger(L, 99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dispatch(c.kind, c.data), 0);
        EXPECT_EQ(lua_gettop(L), 1);
    }
    EXPECT_EQ(engine->dispatchScriptEvent(nullptr), 0);
    EXPECT_EQ(callCount(), 0);
}

TEST_F(ScriptEventTest, ANodeFollowsItsLifeInTheTree) {
    Scene* scene = Scene::create();
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    Node* node = Node::create();
    pushAs(node, "cc.Node");
    lua_settop(L, 0);
    mgr()->setHandler(node, recordingHandler(), HandlerType::NODE_LIFECYCLE);

    scene->addChild(node);
    EXPECT_TRUE(node->isRunning());
    node->removeFromParent();
    EXPECT_FALSE(node->isRunning());

    EXPECT_EQ(eval("calls[1][1] .. ',' .. calls[2][1] .. ',' .. calls[3][1] .. ',' .. calls[4][1] .. ',' .. "
                   "calls[5][1]"),
              "enter,enterTransitionFinish,exitTransitionStart,exit,cleanup");
    EXPECT_EQ(callCount(), 5);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptEventTest, NodesLuaHasNotSeenOrWithoutHandlerGetNoCall) {
    Scene* scene = Scene::create();
    scene->onEnter();
    Node* unseen = Node::create();
    mgr()->setHandler(unseen, recordingHandler(), HandlerType::NODE_LIFECYCLE);
    Node* withoutHandler = Node::create();
    pushAs(withoutHandler, "cc.Node");
    lua_settop(L, 0);

    scene->addChild(unseen);
    scene->addChild(withoutHandler);
    scene->removeAllChildren();

    EXPECT_EQ(callCount(), 0);
}

TEST_F(ScriptEventTest, AMenuItemReportsItsTagAndItself) {
    MenuItem* item = MenuItem::create();
    item->setTag(12);
    pushAs(item, "cc.MenuItem");
    lua_setglobal(L, "item");
    mgr()->setHandler(item, recordingHandler(), HandlerType::MENU_ITEM_TAP);

    item->activate();
    item->setEnabled(false);
    item->activate();

    EXPECT_EQ(callCount(), 1);
    EXPECT_EQ(eval("calls[1][1]"), "12");
    EXPECT_EQ(eval("rawequal(calls[1][2], item)"), "true");
}

TEST_F(ScriptEventTest, ACallFuncGetsItsTargetWhenThereIsOne) {
    CallFunc* action = CallFunc::create(nullptr);
    mgr()->setHandler(action, recordingHandler(), HandlerType::CALL_FUNC_ACTION);
    Node* target = Node::create();
    BasicScriptData withTarget(action, target);
    BasicScriptData withoutTarget(action, nullptr);

    dispatch(kCallFuncEvent, &withTarget);
    dispatch(kCallFuncEvent, &withoutTarget);

    EXPECT_EQ(eval("tolua.type(calls[1][1])"), "cc.Node");
    EXPECT_EQ(eval("calls[2].n"), "0");
}

TEST_F(ScriptEventTest, AScheduleEventCallsTheRecordsHandlerWithTheTime) {
    SchedulerScriptData data(recordingHandler(), 0.5f);
    dispatch(kScheduleEvent, &data);
    EXPECT_EQ(eval("calls[1][1]"), "0.5");

    SchedulerScriptData none(0, 0.5f);
    EXPECT_EQ(dispatch(kScheduleEvent, &none), 0);
    EXPECT_TRUE(logs.contains("[LUA ERROR] function refid '0' does not reference a Lua function"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptEventTest, ATouchArrivesInGLCoordinates) {
    onLayer(HandlerType::LAYER_TOUCH);
    Touch touch;
    touch.setTouchInfo(3, 100.0f, 40.0f);
    const char* phases[] = {"began", "moved", "ended", "cancelled"};
    for (int32_t phase = 0; phase < 4; ++phase) {
        TouchScriptData data(phase, layer, &touch, nullptr);
        dispatch(kTouchEvent, &data);
    }
    for (int i = 0; i < 4; ++i) {
        std::string call = "calls[" + std::to_string(i + 1) + "]";
        EXPECT_EQ(eval(call + "[1]"), phases[i]);
        EXPECT_EQ(eval(call + "[2] .. ',' .. " + call + "[3]"), "100,600");
    }
    TouchScriptData noTouch(0, layer, nullptr, nullptr);
    EXPECT_EQ(dispatch(kTouchEvent, &noTouch), 0);
    EXPECT_EQ(callCount(), 4);
}

TEST_F(ScriptEventTest, ThreeTouchesArriveAsNineValues) {
    onLayer(HandlerType::LAYER_TOUCH);
    Touch a, b, c;
    a.setTouchInfo(1, 10.0f, 20.0f);
    b.setTouchInfo(2, 30.0f, 40.0f);
    c.setTouchInfo(7, 50.0f, 60.0f);
    std::vector<Touch*> touches{&a, &b, &c};
    TouchesScriptData data(kTouchMoved, layer, touches, nullptr);

    dispatch(kTouchesEvent, &data);

    EXPECT_EQ(eval("calls[1][1]"), "moved");
    EXPECT_EQ(eval("table.concat(calls[1][2], ',')"), "10,620,1,30,600,2,50,580,7");
    EXPECT_EQ(eval("#calls[1][2]"), "9");

    std::vector<Touch*> none;
    TouchesScriptData empty(kTouchBegan, layer, none, nullptr);
    EXPECT_EQ(dispatch(kTouchesEvent, &empty), 0);
    EXPECT_EQ(callCount(), 1);
}

TEST_F(ScriptEventTest, KeypadKeysAreNamedOnlyForBackAndMenu) {
    onLayer(HandlerType::LAYER_KEYPAD);
    struct Case {
        int32_t keyCode;
        const char* arguments;
    };
    const Case cases[] = {{6, "1:backClicked"}, {18, "1:menuClicked"}, {7, "0:nil"}};
    int call = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCode);
        KeypadScriptData data(c.keyCode, layer);
        dispatch(kKeypadEvent, &data);
        std::string at = "calls[" + std::to_string(++call) + "]";
        EXPECT_EQ(eval(at + ".n .. ':' .. tostring(" + at + "[1])"), c.arguments);
    }
}

TEST_F(ScriptEventTest, AccelerometerReadingsArriveAtSinglePrecision) {
    onLayer(HandlerType::LAYER_ACCELEROMETER);
    Acceleration acc;
    acc.x = 0.1;
    acc.y = -0.5;
    acc.z = 1.0;
    acc.timestamp = 2.0;
    BasicScriptData data(layer, &acc);

    dispatch(kAccelerometerEvent, &data);

    EXPECT_EQ(eval("calls[1].n"), "4");
    EXPECT_EQ(eval("calls[1][1] == 0.1"), "false");
    lua_getglobal(L, "calls");
    lua_rawgeti(L, -1, 1);
    lua_rawgeti(L, -1, 1);
    EXPECT_EQ(lua_tonumber(L, -1), static_cast<double>(0.1f));
    lua_settop(L, 0);
    EXPECT_EQ(eval("calls[1][2] .. ',' .. calls[1][3] .. ',' .. calls[1][4]"), "-0.5,1,2");
}

TEST_F(ScriptEventTest, ACommonEventNamesItsSource) {
    int handler = recordingHandler();
    CommonScriptData untyped(handler, "open", layer, "");
    CommonScriptData typed(handler, "message", layer, "cc.Layer");
    CommonScriptData sourceless(handler, "close");
    CommonScriptData noHandler(0, "lost", layer);

    dispatch(kCommonEvent, &untyped);
    dispatch(kCommonEvent, &typed);
    dispatch(kCommonEvent, &sourceless);
    EXPECT_EQ(dispatch(kCommonEvent, &noHandler), 0);

    EXPECT_EQ(callCount(), 3);
    EXPECT_EQ(eval("calls[1][1] .. ':' .. tolua.type(calls[1][2])"), "open:cc.Layer");
    EXPECT_EQ(eval("calls[3].n .. ':' .. calls[3][1]"), "1:close");
}

// A source of no registered class: the engine's module knows every Ref.
class UnboundSource : public Ref {};

TEST_F(ScriptEventTest, AnUntypedCommonSourceIsPushedAsARef) {
    UnboundSource source;
    CommonScriptData data(recordingHandler(), "done", &source, "");
    dispatch(kCommonEvent, &data);
    EXPECT_EQ(eval("tolua.type(calls[1][2])"), "cc.Ref");
}

TEST_F(ScriptEventTest, AnUntypedCommonSourceOfARegisteredClassTakesItsClass) {
    Event source(Event::Type::CUSTOM);
    CommonScriptData data(recordingHandler(), "done", &source, "");
    dispatch(kCommonEvent, &data);
    EXPECT_EQ(eval("tolua.type(calls[1][2])"), "cc.Event");
}

TEST_F(ScriptEventTest, AFullLengthCommonNameStopsAtItsBuffer) {
    std::string name(64, 'n');
    CommonScriptData data(recordingHandler(), name.c_str());
    dispatch(kCommonEvent, &data);
    EXPECT_EQ(eval("calls[1][1]"), name);
}

// What a binding does: an engine call made inside it may report events
// whose handlers run while the binding's own arguments are on the stack.
int addChildLikeABinding(lua_State* L) {
    auto* parent = static_cast<Node*>(tolua_tousertype(L, 1, nullptr));
    auto* child = static_cast<Node*>(tolua_tousertype(L, 2, nullptr));
    parent->addChild(child);
    lua_pushvalue(L, 1);
    return 1;
}

TEST_F(ScriptEventTest, AnEventInsideABindingLeavesTheBindingsArguments) {
    Scene* scene = Scene::create();
    scene->onEnter();
    Node* node = Node::create();
    pushAs(scene, "cc.Node");
    lua_setglobal(L, "scene");
    pushAs(node, "cc.Node");
    lua_setglobal(L, "node");
    mgr()->setHandler(node, recordingHandler(), HandlerType::NODE_LIFECYCLE);
    lua_register(L, "addChild", addChildLikeABinding);

    ASSERT_EQ(run("result = addChild(scene, node)"), "");

    EXPECT_EQ(eval("calls[1][1]"), "enter");
    EXPECT_EQ(eval("rawequal(result, scene)"), "true");
}

TEST_F(ScriptEventTest, HandlerResultsAreConvertedForTheEngine) {
    struct Case {
        const char* result;
        int expected;
    };
    const Case cases[] = {{"true", 1},  {"false", 0}, {"'12'", 12}, {"{}", 0},
                          {"nil", 0},   {"7.9", 7},   {"'x'", 0},   {"error('inside')", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        SchedulerScriptData data(recordingHandler(c.result), 0.0f);
        EXPECT_EQ(dispatch(kScheduleEvent, &data), c.expected);
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

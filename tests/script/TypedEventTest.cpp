#include <vector>

#include "engine/base/EventCustom.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Touch.h"
#include "engine/base/Types.h"
#include "engine/studio/Armature.h"
#include "script/LuaEventRecords.h"
#include "tests/script/LuaEngineFixture.h"

namespace duroz2d {
namespace test {
namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

class TypedEventTest : public LuaEngineFixture {
protected:
    // The listener's handler of `type` records its arguments and returns `result`.
    void listen(HandlerType type, const std::string& result = "nil") {
        mgr()->setHandler(&listener, recordingHandler(result), type);
    }
    int deliver(HandlerType type, void* value) {
        TypedEventData data{&listener, value};
        return engine->handleTypedEvent(type, &data);
    }

    int listener = 0;  // any address: the manager only keys on it
    Event event{Event::Type::TOUCH};
};

TEST_F(TypedEventTest, TypesOutsideTheListenerRangeAreIgnored) {
    listen(static_cast<HandlerType>(34));
    listen(static_cast<HandlerType>(52));
    KeyboardEventValue value{1, &event};
    EXPECT_EQ(deliver(static_cast<HandlerType>(34), &value), 0);
    EXPECT_EQ(deliver(static_cast<HandlerType>(52), &value), 0);
    EXPECT_EQ(engine->handleTypedEvent(HandlerType::EVENT_KEY_DOWN, nullptr), 0);
    EXPECT_EQ(callCount(), 0);
}

TEST_F(TypedEventTest, AKeyboardHandlerGetsTheKeyAndTheEvent) {
    listen(HandlerType::EVENT_KEY_UP, "true");
    KeyboardEventValue value{static_cast<int>(EventKeyboard::KeyCode::KEY_MENU), &event};
    EXPECT_EQ(deliver(HandlerType::EVENT_KEY_UP, &value), 1);
    EXPECT_EQ(deliver(HandlerType::EVENT_KEY_DOWN, &value), 0);
    EXPECT_EQ(eval("calls[1][1] .. ':' .. tolua.type(calls[1][2])"), "18:cc.Event");
    EXPECT_EQ(callCount(), 1);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(TypedEventTest, ATouchNeedsBothTheTouchAndTheEvent) {
    listen(HandlerType::EVENT_TOUCH_BEGIN, "true");
    Touch touch;
    TouchEventValue complete{&touch, &event};
    TouchEventValue noEvent{&touch, nullptr};
    TouchEventValue noTouch{nullptr, &event};

    EXPECT_EQ(deliver(HandlerType::EVENT_TOUCH_BEGIN, &noEvent), 0);
    EXPECT_EQ(deliver(HandlerType::EVENT_TOUCH_BEGIN, &noTouch), 0);
    EXPECT_EQ(callCount(), 0);
    EXPECT_EQ(deliver(HandlerType::EVENT_TOUCH_BEGIN, &complete), 1);
    EXPECT_EQ(eval("tolua.type(calls[1][1]) .. ':' .. tolua.type(calls[1][2])"), "cc.Touch:cc.Event");
}

TEST_F(TypedEventTest, TouchesArriveAsAnArrayOfTouches) {
    listen(HandlerType::EVENT_TOUCHES_END);
    Touch a, b;
    TouchesEventValue empty{{}, &event};
    TouchesEventValue two{{&a, &b}, &event};
    TouchesEventValue noEvent{{&a}, nullptr};

    EXPECT_EQ(deliver(HandlerType::EVENT_TOUCHES_END, &empty), 0);
    EXPECT_EQ(deliver(HandlerType::EVENT_TOUCHES_END, &noEvent), 0);
    deliver(HandlerType::EVENT_TOUCHES_END, &two);

    EXPECT_EQ(callCount(), 1);
    ASSERT_EQ(run("keys = {} for k, v in pairs(calls[1][1]) do keys[#keys + 1] = k .. '=' .. tolua.type(v) end "
                  "table.sort(keys)"),
              "");
    EXPECT_EQ(eval("table.concat(keys, ',')"), "1=cc.Touch,2=cc.Touch");
    EXPECT_EQ(eval("tolua.type(calls[1][2])"), "cc.Event");
}

TEST_F(TypedEventTest, AnAccelerationListenerKeepsFullPrecision) {
    listen(HandlerType::EVENT_ACCELERATION, "2");
    Acceleration acc;
    acc.x = 0.1;
    acc.y = 0.2;
    acc.z = 0.3;
    acc.timestamp = 12.5;
    AccelerationEventValue value{&acc, &event};

    EXPECT_EQ(deliver(HandlerType::EVENT_ACCELERATION, &value), 2);
    EXPECT_EQ(eval("calls[1].n"), "5");
    EXPECT_EQ(eval("tolua.type(calls[1][1])"), "cc.Event");
    EXPECT_EQ(eval("calls[1][2] == 0.1 and calls[1][3] == 0.2 and calls[1][4] == 0.3 and calls[1][5] == 12.5"),
              "true");
}

TEST_F(TypedEventTest, ACustomListenerGetsTheCustomEvent) {
    listen(HandlerType::EVENT_CUSTOM_LISTENER);
    EventCustom custom("APP.EVENT");
    deliver(HandlerType::EVENT_CUSTOM_LISTENER, &custom);
    EXPECT_EQ(eval("calls[1].n .. ':' .. tolua.type(calls[1][1])"), "1:cc.EventCustom");
}

TEST_F(TypedEventTest, AMouseListenerGetsTheEvent) {
    listen(HandlerType::EVENT_MOUSE_WHEEL);
    EventMouse mouse(EventMouse::MouseEventType::MOUSE_SCROLL);
    MouseEventValue value{&mouse};
    MouseEventValue noEvent{nullptr};
    EXPECT_EQ(deliver(HandlerType::EVENT_MOUSE_WHEEL, &noEvent), 0);
    deliver(HandlerType::EVENT_MOUSE_WHEEL, &value);
    // Pushed as "cc.Event", it arrives as its own registered class.
    EXPECT_EQ(eval("calls[1].n .. ':' .. tolua.type(calls[1][1])"), "1:cc.EventMouse");
}

TEST_F(TypedEventTest, ArmatureEventsReachTheHandlerButItsResultDoesNot) {
    listen(HandlerType::ARMATURE_CALLBACK, "5");
    durozstudio::Armature* armature = durozstudio::Armature::create();
    durozstudio::Bone* bone = durozstudio::Bone::create("arm");
    ArmatureMovementEvent movement{armature, static_cast<int>(durozstudio::MovementEventType::COMPLETE), "walk"};
    ArmatureFrameEvent frame{bone, "hit", 3, 4};
    float progress = 0.5f;
    ArmatureEventData events[] = {
        {kArmatureMovementEvent, &movement},
        {kArmatureFrameEvent, &frame},
        {kArmatureAsyncLoadEvent, &progress},
        {7, nullptr},
    };
    lua_pushinteger(L, 1);
    for (ArmatureEventData& e : events) {
        ArmatureHandlerData data{&listener, &e};
        EXPECT_EQ(engine->handleTypedEvent(HandlerType::ARMATURE_CALLBACK, &data), 0);
        EXPECT_EQ(lua_gettop(L), 1);
    }
    lua_settop(L, 0);

    EXPECT_EQ(callCount(), 3);
    EXPECT_EQ(eval("tolua.type(calls[1][1]) .. ':' .. calls[1][2] .. ':' .. calls[1][3]"), "ccs.Armature:1:walk");
    EXPECT_EQ(eval("tolua.type(calls[2][1]) .. ':' .. calls[2][2] .. ':' .. calls[2][3] .. ':' .. calls[2][4]"),
              "ccs.Bone:hit:3:4");
    EXPECT_EQ(eval("calls[3].n .. ':' .. calls[3][1]"), "1:0.5");
}

TEST_F(TypedEventTest, ValuesCallersShouldAlwaysPassAreSurvivedWhenMissing) {
    listen(HandlerType::EVENT_ACCELERATION);
    listen(HandlerType::EVENT_KEY_DOWN);
    listen(HandlerType::ARMATURE_CALLBACK);
    Acceleration acc;
    AccelerationEventValue noReading{nullptr, &event};
    AccelerationEventValue noEvent{&acc, nullptr};
    KeyboardEventValue keyWithoutEvent{6, nullptr};
    ArmatureEventData movementWithoutRecord{kArmatureMovementEvent, nullptr};
    ArmatureHandlerData armature{&listener, &movementWithoutRecord};

    EXPECT_EQ(deliver(HandlerType::EVENT_ACCELERATION, &noReading), 0);
    EXPECT_EQ(engine->handleTypedEvent(HandlerType::ARMATURE_CALLBACK, &armature), 0);
    EXPECT_EQ(callCount(), 0);

    // A missing event reaches the handler as nil, in its place.
    deliver(HandlerType::EVENT_ACCELERATION, &noEvent);
    deliver(HandlerType::EVENT_KEY_DOWN, &keyWithoutEvent);
    EXPECT_EQ(eval("calls[1].n .. ':' .. tostring(calls[1][1])"), "5:nil");
    EXPECT_EQ(eval("calls[2].n .. ':' .. calls[2][1] .. ':' .. tostring(calls[2][2])"), "2:6:nil");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(TypedEventTest, AnErrorInsideAHandlerGivesZero) {
    listen(HandlerType::EVENT_KEY_DOWN, "error('inside')");
    KeyboardEventValue value{6, &event};
    EXPECT_EQ(deliver(HandlerType::EVENT_KEY_DOWN, &value), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

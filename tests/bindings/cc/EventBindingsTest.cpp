#include <gtest/gtest.h>

#include "engine/2d/Node.h"
#include "engine/base/Event.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventTouch.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

using EventBindings = CcBindingsFixture;

TEST_F(EventBindings, NewTakesTheEventType) {
    ASSERT_EQ(run("e = cc.Event:new(6)"), "");
    expectValues({
        {"tolua.type(e)", "cc.Event"},
        {"e:getType()", "6"},
        {"e:isStopped()", "false"},
        {"e:stopPropagation() == e", "true"},
        {"e:isStopped()", "true"},
    });
    expectRaised({
        {"cc.Event:new('x')", "invalid arguments in function 'lua_duroz2dx_Event_constructor'"},
        {"cc.Event:new()", "cc.Event:Event has wrong number of arguments: 0, was expecting 1 \n"},
    });
}

TEST_F(EventBindings, TheCurrentTargetIsItsNodeOrNil) {
    Event event(Event::Type::CUSTOM);
    setGlobal("e", &event, "cc.Event");
    EXPECT_EQ(eval("e:getCurrentTarget()"), "nil");
    Node* node = Node::create();
    event.setCurrentTarget(node);
    EXPECT_EQ(eval("tolua.type(e:getCurrentTarget())"), "cc.Node");
    EXPECT_EQ(global<Event>("e"), &event);
}

TEST_F(EventBindings, TouchEventsCarryTheirCode) {
    ASSERT_EQ(run("e = cc.EventTouch:new()"), "");
    expectValues({
        {"tolua.type(e)", "cc.EventTouch"},
        {"e:getType()", "0"},
        {"e:getEventCode()", "0"},
        {"e:setEventCode(2) == e", "true"},
    });
    EXPECT_EQ(global<EventTouch>("e")->getEventCode(), EventTouch::EventCode::ENDED);
    EXPECT_EQ(raised("e:setEventCode()"), "cc.EventTouch:setEventCode has wrong number of arguments: 0, was expecting 1 \n");
}

TEST_F(EventBindings, KeyboardEventsTakeTheKeyAndThePressedFlag) {
    ASSERT_EQ(run("e = cc.EventKeyboard:new(6, true)"), "");
    expectValues({
        {"tolua.type(e)", "cc.EventKeyboard"},
        {"e:getType()", "1"},
    });
    auto* event = global<EventKeyboard>("e");
    EXPECT_EQ(event->getKeyCode(), EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(event->isPressed());
    EXPECT_EQ(raised("cc.EventKeyboard:new(1)"),
              "cc.EventKeyboard:EventKeyboard has wrong number of arguments: 1, was expecting 2 \n");
    // both values are read, and logged, before the one error
    logs.clear();
    EXPECT_EQ(raised("cc.EventKeyboard:new('a', {})"),
              "invalid arguments in function 'lua_duroz2dx_EventKeyboard_constructor'");
    EXPECT_EQ(logs.count("cc.EventKeyboard:EventKeyboard argument #2"), 1u);
    EXPECT_EQ(logs.count("cc.EventKeyboard:EventKeyboard argument #3"), 1u);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

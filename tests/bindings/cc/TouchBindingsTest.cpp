#include <gtest/gtest.h>

#include "engine/2d/Director.h"
#include "engine/base/Touch.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

class TouchBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("t = cc.Touch:new()"), "");
    }
};

TEST_F(TouchBindings, NewMakesATouch) {
    EXPECT_EQ(eval("tolua.type(t)"), "cc.Touch");
    expectRaised({
        {"cc.Touch.new()", "cc.Touch:Touch has wrong number of arguments: -1, was expecting 0 \n"},
        {"cc.Touch:new(1)", "cc.Touch:Touch has wrong number of arguments: 1, was expecting 0 \n"},
    });
}

TEST_F(TouchBindings, SetTouchInfoTakesThreeOrFiveValues) {
    expectValues({
        {"t:setTouchInfo(1, 10, 20) == t", "true"},
        {"t:getCurrentForce() .. ' ' .. t:getMaxForce()", "0 0"},
        {"t:setTouchInfo(1, 10, 20, 0.5, 1) == t", "true"},
        {"t:getCurrentForce() .. ' ' .. t:getMaxForce()", "0.5 1"},
    });
    EXPECT_EQ(raised("t:setTouchInfo(1, 10, 20, 0.5)"),
              "cc.Touch:setTouchInfo has wrong number of arguments: 4, was expecting 3 \n");
    // values that fit no form end in the wrong-count error too
    EXPECT_EQ(raised("t:setTouchInfo(1, 'x', 20)"),
              "cc.Touch:setTouchInfo has wrong number of arguments: 3, was expecting 3 \n");
}

TEST_F(TouchBindings, GetIdIsTheOnlyNameOfTheId) {
    ASSERT_EQ(run("t:setTouchInfo(7, 0, 0)"), "");
    expectValues({
        {"t:getId()", "7"},
        {"t.getID", "nil"},
    });
    EXPECT_EQ(raised("t:getId(1)"), "cc.Touch:getID has wrong number of arguments: 1, was expecting 0 \n");
}

TEST_F(TouchBindings, LocationsInTheViewAndInGL) {
    ASSERT_EQ(run("t:setTouchInfo(1, 10, 20); t:setTouchInfo(1, 13, 24)"), "");
    expectValues({
        {"t:getStartLocationInView().x .. ',' .. t:getStartLocationInView().y", "10,20"},
        {"t:getPreviousLocationInView().x .. ',' .. t:getPreviousLocationInView().y", "10,20"},
        {"t:getLocationInView().x .. ',' .. t:getLocationInView().y", "13,24"},
    });
    Vec2 gl = Director::getInstance()->convertToGL(Vec2(13, 24));
    EXPECT_EQ(eval("t:getLocation().y"), eval(std::to_string(gl.y)));
    expectValues({
        {"t:getStartLocation().x", "10"},
        {"t:getPreviousLocation().x", "10"},
    });
    // GL coordinates grow upwards: the delta's y turns round
    EXPECT_EQ(eval("t:getDelta().x .. ',' .. t:getDelta().y"), "3,-4");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

#include <gtest/gtest.h>

#include "engine/base/Touch.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

using RefBindings = CcBindingsFixture;

TEST_F(RefBindings, RetainAndReleaseReturnTheObject) {
    auto* touch = new Touch();
    touch->autorelease();
    setGlobal("t", touch, "cc.Touch");
    expectValues({
        {"t:retain() == t", "true"},
        {"t:getReferenceCount()", "2"},
        {"t:release() == t", "true"},
    });
    EXPECT_EQ(touch->getReferenceCount(), 1u);
}

TEST_F(RefBindings, ArgumentOneMustBeALiveRef) {
    expectRaised({
        {"cc.Ref.release(nil)", "invalid 'cobj' in function 'lua_duroz2dx_Ref_release'"},
        {"cc.Ref.release()", "error in function 'lua_duroz2dx_Ref_release'.\n" "     argument #1 is '[no object]'; 'cc.Ref' expected.\n"},
        {"cc.Ref.retain(5)", "error in function 'lua_duroz2dx_Ref_retain'.\n" "     argument #1 is 'number'; 'cc.Ref' expected.\n"},
    });
}

TEST_F(RefBindings, AWrongCountReleasesNothing) {
    auto* touch = new Touch();
    touch->autorelease();
    setGlobal("t", touch, "cc.Touch");
    EXPECT_EQ(raised("t:release(1)"), "cc.Ref:release has wrong number of arguments: 1, was expecting 0 \n");
    EXPECT_EQ(touch->getReferenceCount(), 1u);
}

TEST_F(RefBindings, TheLastReleaseDestroysTheObjectAndLeavesANullProxy) {
    auto* touch = new Touch();  // held by nothing but this reference
    setGlobal("t", touch, "cc.Touch");
    EXPECT_EQ(eval("t:release() == t"), "true");
    expectRaised({
        {"t:getReferenceCount()", "invalid 'cobj' in function 'lua_duroz2dx_Ref_getReferenceCount'"},
        {"t:getId()", "invalid 'cobj' in function 'lua_duroz2dx_Touch_getID'"},
    });
}

TEST_F(RefBindings, ANewObjectNotRetainedIsGoneAfterItsFrame) {
    ASSERT_EQ(run("kept = cc.Touch:new():retain(); lost = cc.Touch:new()"), "");
    endFrame();
    EXPECT_EQ(eval("kept:getReferenceCount()"), "1");
    EXPECT_EQ(raised("lost:getId()"), "invalid 'cobj' in function 'lua_duroz2dx_Touch_getID'");
    EXPECT_EQ(run("kept:release()"), "");
}

TEST_F(RefBindings, ATableCarryingAProxyStandsForIt) {
    auto* touch = new Touch();
    touch->autorelease();
    setGlobal("t", touch, "cc.Touch");
    EXPECT_EQ(eval("cc.Ref.getReferenceCount({['.c_instance'] = t})"), "1");
    // a subclass's proxy passes the checks of its bases
    EXPECT_EQ(eval("cc.Ref.retain(t) == t"), "true");
    touch->release();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

#include "services/NativeAlert.h"

#include <gtest/gtest.h>

#include "desktop/fake/FakeDesktop.h"
#include "tests/services/ServiceScriptFixture.h"

namespace duroz2d {
namespace brinmar {
namespace {

using desktop::MessageResult;

class NativeAlertTest : public test::ServiceScriptFixture {
protected:
    void SetUp() override {
        test::ServiceScriptFixture::SetUp();
        desktop::Desktop::setInstance(&desktop);
    }

    void TearDown() override {
        desktop::Desktop::setInstance(nullptr);
        test::ServiceScriptFixture::TearDown();
    }

    // An alert that the test holds one reference to, the pool drained.
    NativeAlert* heldAlert(ScriptCallback* callback, const char* message) {
        NativeAlert* alert = NativeAlert::createAlert(callback, message);
        alert->retain();
        drain();
        return alert;
    }

    desktop::fake::FakeDesktop desktop;
};

struct AnswerCase {
    MessageResult answer;
    const char* reported;
};

TEST_F(NativeAlertTest, TheAnswerGoesToTheScriptAsANegativeIndex) {
    const AnswerCase cases[] = {
        {MessageResult::Yes, "-1"},
        {MessageResult::No, "-2"},
        {MessageResult::Cancel, "-3"},
        {MessageResult::Ok, "-3"},
    };
    int call = 0;
    for (const AnswerCase& c : cases) {
        desktop.messages.answers.push_back(c.answer);
        NativeAlert* alert = heldAlert(makeCallback(12), "Quit the game?");
        alert->show();
        ++call;
        ASSERT_EQ(callCount(), call);
        EXPECT_EQ(eval("calls[" + std::to_string(call) + "][1]"), "12");
        EXPECT_EQ(eval("calls[" + std::to_string(call) + "][2]"), c.reported);
        EXPECT_EQ(eval("calls[" + std::to_string(call) + "].n"), "2");
        EXPECT_TRUE(logs.contains(std::string("onCallback") + c.reported));
        alert->release();
        ++call;  // the callback's release
    }
}

TEST_F(NativeAlertTest, TheBoxAsksYesNoOrCancelWithTheMessage) {
    NativeAlert* alert = heldAlert(nullptr, "Buy 10 gems?");
    alert->show();
    ASSERT_EQ(desktop.messages.shown.size(), 1u);
    EXPECT_EQ(desktop.messages.shown[0].title, "Test Title");
    EXPECT_EQ(desktop.messages.shown[0].text, "Buy 10 gems?");
    EXPECT_EQ(desktop.messages.shown[0].buttons, desktop::MessageButtons::YesNoCancel);
    alert->release();
}

TEST_F(NativeAlertTest, AShowGivesBackTheReferenceItTook) {
    NativeAlert* alert = heldAlert(makeCallback(1), "?");
    alert->show();
    EXPECT_EQ(alert->getReferenceCount(), 1u);
    alert->release();
}

TEST_F(NativeAlertTest, AnAlertDroppedBeforeItsAnswerLivesUntilTheAnswer) {
    // The script's callback drops the last outside reference while the box is up.
    NativeAlert* alert = heldAlert(makeCallback(1, "function(id, index) dropAlert() record(id, index) end"), "?");
    static NativeAlert* dropped;
    dropped = alert;
    lua_register(L, "dropAlert", [](lua_State*) {
        dropped->release();
        return 0;
    });
    alert->show();
    // Answered, then gone, its callback released with it.
    EXPECT_EQ(eval("calls[1][2] .. calls[2][1]"), "-3released");
}

TEST_F(NativeAlertTest, AnAlertWithoutACallbackStillAsksButCallsNothing) {
    NativeAlert* alert = heldAlert(nullptr, "?");
    desktop.messages.answers.push_back(MessageResult::Yes);
    alert->show();
    EXPECT_EQ(desktop.messages.shown.size(), 1u);
    EXPECT_EQ(callCount(), 0);
    EXPECT_FALSE(logs.contains("onCallback"));
    EXPECT_EQ(alert->getReferenceCount(), 1u);
    alert->release();
}

TEST_F(NativeAlertTest, AnAnswerThatNoShowWaitsForGivesBackNothing) {
    NativeAlert* alert = heldAlert(makeCallback(5), "?");
    alert->onButtonIndex(-2);
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2]"), "5-2");
    EXPECT_EQ(alert->getReferenceCount(), 1u);
    alert->release();
}

TEST_F(NativeAlertTest, WithoutADesktopTheAnswerIsCancel) {
    desktop::Desktop::setInstance(nullptr);
    NativeAlert* alert = heldAlert(makeCallback(3), "?");
    alert->show();
    EXPECT_EQ(eval("calls[1][2]"), "-3");
    EXPECT_EQ(alert->getReferenceCount(), 1u);
    alert->release();
}

TEST_F(NativeAlertTest, TheCallbackIsHeldUntilTheAlertDies) {
    NativeAlert* alert = heldAlert(makeCallback(9), "?");
    EXPECT_EQ(callCount(), 0);
    alert->release();
    EXPECT_EQ(eval("calls[1][1] .. calls[1][2]"), "released9");
}

TEST_F(NativeAlertTest, AMissingMessageIsEmpty) {
    NativeAlert* alert = heldAlert(nullptr, nullptr);
    EXPECT_EQ(alert->getMessage(), "");
    alert->release();
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

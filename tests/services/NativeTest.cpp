#include "services/Native.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/fake/FakeDesktop.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace brinmar {
namespace {

class NativeTest : public ::testing::Test {
protected:
    NativeTest() { desktop::Desktop::setInstance(&desktop); }
    ~NativeTest() override { desktop::Desktop::setInstance(nullptr); }

    const std::vector<std::string>& opened() const { return desktop.urls.opened; }

    desktop::fake::FakeDesktop desktop;
    test::LogCapture logs;
};

// --- Device id and description ---

TEST_F(NativeTest, TheDeviceIdIsTheAdapterAddressInUpperCaseHexWithHyphens) {
    desktop.adapters.address = desktop::HardwareAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    DeviceIdentity identity;
    EXPECT_EQ(identity.deviceId(), "00-1A-2B-3C-4D-5E");
}

TEST_F(NativeTest, TheDeviceIdIsReadOnceItHasBeenRead) {
    DeviceIdentity identity;
    EXPECT_EQ(identity.deviceId(), "02-00-5E-10-20-30");
    desktop.adapters.address = desktop::HardwareAddress{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(identity.deviceId(), "02-00-5E-10-20-30");
}

TEST_F(NativeTest, AnUnreadableDeviceIdIsEmptyAndTriedAgain) {
    desktop.adapters.address.reset();
    DeviceIdentity identity;
    EXPECT_EQ(identity.deviceId(), "");
    desktop.adapters.address = desktop::HardwareAddress{0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45};
    EXPECT_EQ(identity.deviceId(), "AB-CD-EF-01-23-45");
}

TEST_F(NativeTest, WithoutADesktopThereIsNoDeviceId) {
    desktop::Desktop::setInstance(nullptr);
    DeviceIdentity identity;
    EXPECT_EQ(identity.deviceId(), "");
}

TEST_F(NativeTest, TheDeviceDescriptionIsOneJsonObjectAroundTheId) {
    desktop.adapters.address = desktop::HardwareAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    DeviceIdentity identity;
    EXPECT_EQ(identity.deviceInfo(),
              "{\"deviceId\": \"00-1A-2B-3C-4D-5E\", \"country\": \"CN\", \"language\": \"ZH_CN\", "
              "\"platform\": \"linux\", \"model\": \"Linux\", \"version\": 10.10}");
}

TEST_F(NativeTest, TheDescriptionKeepsTheIdThatWasThereAtItsFirstRequest) {
    desktop.adapters.address.reset();
    DeviceIdentity identity;
    const std::string first = identity.deviceInfo();
    EXPECT_EQ(first, deviceInfoText(""));
    desktop.adapters.address = desktop::HardwareAddress{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(identity.deviceId(), "01-02-03-04-05-06");
    EXPECT_EQ(identity.deviceInfo(), first);
}

TEST_F(NativeTest, TheProcessKeepsOneIdentity) {
    EXPECT_STREQ(Native::getDeviceId(), "02-00-5E-10-20-30");
    EXPECT_EQ(Native::getDeviceInfo(), deviceInfoText("02-00-5E-10-20-30"));
    EXPECT_EQ(Native::getDeviceInfo(), Native::getDeviceInfo());
}

// --- URLs and mail ---

TEST_F(NativeTest, HttpHttpsAndMailtoUrlsAreOpenedAsTheyAre) {
    Native::openURL("http://example.org/a?b=c");
    Native::openURL("HTTPS://example.org/\xC3\xA9");
    Native::openURL("mailto:someone@example.org");
    EXPECT_EQ(opened(), (std::vector<std::string>{"http://example.org/a?b=c", "HTTPS://example.org/\xC3\xA9",
                                                  "mailto:someone@example.org"}));
}

TEST_F(NativeTest, UrlsOfEveryOtherSchemeAreRefused) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "smb://host/share",
                            "/usr/bin/xterm", "xhttp://example.org", " http://example.org", "http//example.org",
                            ""}) {
        logs.clear();
        Native::openURL(url);
        EXPECT_TRUE(logs.contains("Native::openURL: only http, https and mailto URLs are opened")) << url;
    }
    Native::openURL(nullptr);
    EXPECT_TRUE(opened().empty());
}

TEST_F(NativeTest, OnlyTheThreeSchemesAreOpenable) {
    EXPECT_TRUE(isOpenableUrl("http:"));
    EXPECT_TRUE(isOpenableUrl("Mailto:x"));
    EXPECT_FALSE(isOpenableUrl("https"));
    EXPECT_FALSE(isOpenableUrl("httpss://x"));
    EXPECT_FALSE(isOpenableUrl("data:text/html,x"));
}

TEST_F(NativeTest, AMailDraftEncodesEachOfItsParts) {
    Native::sendEmail("a@example.org,b@example.org", "Hi & bye", "line one\nline two \xC3\xA9");
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0],
              "mailto:a@example.org,b@example.org?subject=Hi%20%26%20bye&body=line%20one%0Aline%20two%20%C3%A9");
}

TEST_F(NativeTest, AnAddressCannotAddFieldsOfItsOwn) {
    Native::sendEmail("x@example.org?attach=/etc/passwd&cc=y@example.org", "s", "b");
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], "mailto:x@example.org%3Fattach%3D%2Fetc%2Fpasswd%26cc%3Dy@example.org?subject=s&body=b");
}

TEST_F(NativeTest, MissingMailTextsAreEmpty) {
    Native::sendEmail(nullptr, nullptr, nullptr);
    EXPECT_EQ(opened(), (std::vector<std::string>{"mailto:?subject=&body="}));
}

// --- Clipboard ---

TEST_F(NativeTest, TheClipboardGetsTheTextAsItIs) {
    Native::pasteBoardString("h\xC3\xA9llo");
    Native::pasteBoardString("");
    Native::pasteBoardString(nullptr);
    EXPECT_EQ(desktop.clipboardText.texts, (std::vector<std::string>{"h\xC3\xA9llo", "", ""}));
}

TEST_F(NativeTest, WithoutADesktopNothingIsOpenedOrCopied) {
    desktop::Desktop::setInstance(nullptr);
    Native::openURL("http://example.org/");
    Native::sendEmail("a@example.org", "s", "b");
    Native::pasteBoardString("text");
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(desktop.clipboardText.texts.empty());
    EXPECT_TRUE(logs.contains("Native: no desktop to open http://example.org/"));
}

// --- Notifications ---

TEST_F(NativeTest, NotificationsAreOnlyPrinted) {
    ::testing::internal::CaptureStdout();
    Native::postNotification(30, "Your crops are ready");
    Native::postNotification(-1, nullptr);
    Native::clearLocalNotification();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Push in:30\nContent: Your crops are ready\nPush in:-1\nContent: \nClear all");
    EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <QMessageBox>

#include "desktop/qt/QtDesktop.h"
#include "tests/desktop/QtTestApplication.h"

using namespace desktop;
using namespace desktop::qt;

namespace {

class QtServicesTest : public desktop::test::QtTest {};

TEST_F(QtServicesTest, TheClipboardTakesText) {
    desktop.clipboard().setText("copied \u00e9");
    EXPECT_EQ(desktop.clipboard().text(), "copied \u00e9");
}

TEST_F(QtServicesTest, TheScreenHasALogicalDpi) {
    EXPECT_GT(desktop.screen().logicalDpi(), 0);
}

TEST_F(QtServicesTest, TheConsoleReportsWhetherOutputReachesATerminal) {
    EXPECT_EQ(desktop.console().attach(), isatty(STDOUT_FILENO) == 1);
}

TEST_F(QtServicesTest, UiLanguagesComeFromTheLocale) {
    const std::vector<std::string> chinese =
        QtUiLanguage(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China)).preferredLanguages();
    ASSERT_FALSE(chinese.empty());
    EXPECT_EQ(chinese.front().rfind("zh", 0), 0u);
    EXPECT_NE(std::find(chinese.begin(), chinese.end(), "zh-Hans-CN"), chinese.end());
    const std::vector<std::string> english = QtUiLanguage(QLocale(QLocale::English, QLocale::UnitedStates)).preferredLanguages();
    EXPECT_NE(std::find(english.begin(), english.end(), "en-US"), english.end());
    EXPECT_NE(std::find(english.begin(), english.end(), "en"), english.end());
    EXPECT_TRUE(QtUiLanguage(QLocale::c()).preferredLanguages().empty());
}

TEST_F(QtServicesTest, HardwareAddressesAreSixBytesAndNeverAllZero) {
    const unsigned char bytes[8] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f, 0x70};
    const unsigned char zeros[6] = {};
    EXPECT_EQ(posix::hardwareAddressOf(bytes, 6), (HardwareAddress{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}));
    EXPECT_EQ(posix::hardwareAddressOf(zeros, 6), std::nullopt);
    EXPECT_EQ(posix::hardwareAddressOf(bytes, 0), std::nullopt);
    EXPECT_EQ(posix::hardwareAddressOf(bytes, 5), std::nullopt);
    EXPECT_EQ(posix::hardwareAddressOf(bytes, 8), std::nullopt);
    EXPECT_EQ(posix::hardwareAddressOf(nullptr, 6), std::nullopt);
    // Whatever this machine has: a real address, or none at all.
    if (const auto address = desktop.networkAdapters().firstHardwareAddress()) {
        EXPECT_NE(*address, HardwareAddress{});
    }
}

TEST_F(QtServicesTest, FileFiltersBecomeQtNameFilters) {
    EXPECT_EQ(nameFilters({}).toStdString(), "All Files (*)");
    EXPECT_EQ(nameFilters({{"Images", {"*.png", "*.jpg"}}, {"Scripts", {"*.lua"}}}).toStdString(),
              "Images (*.png *.jpg);;Scripts (*.lua)");
}

TEST_F(QtServicesTest, MessageBoxesOfferTheirButtonsAndMapTheAnswers) {
    EXPECT_EQ(standardButtons(MessageButtons::Ok), QMessageBox::Ok);
    EXPECT_EQ(standardButtons(MessageButtons::OkCancel), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(standardButtons(MessageButtons::YesNo), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(standardButtons(MessageButtons::YesNoCancel), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(resultOf(MessageButtons::YesNoCancel, QMessageBox::Yes), MessageResult::Yes);
    EXPECT_EQ(resultOf(MessageButtons::YesNoCancel, QMessageBox::No), MessageResult::No);
    EXPECT_EQ(resultOf(MessageButtons::YesNoCancel, QMessageBox::Cancel), MessageResult::Cancel);
    EXPECT_EQ(resultOf(MessageButtons::OkCancel, QMessageBox::Escape), MessageResult::Cancel);
    EXPECT_EQ(resultOf(MessageButtons::Ok, QMessageBox::Ok), MessageResult::Ok);
    EXPECT_EQ(resultOf(MessageButtons::Ok, QMessageBox::NoButton), MessageResult::Ok);
    EXPECT_EQ(resultOf(MessageButtons::YesNo, QMessageBox::NoButton), MessageResult::No);
}

TEST_F(QtServicesTest, TheDesktopHasOneMainWindowThatEndsTheLoopWhenClosed) {
    ASSERT_EQ(desktop.mainWindow(), nullptr);
    WindowOptions options;
    options.title = "Duroz Simulator - simulator";
    options.width = 64;
    options.height = 48;
    Window* window = desktop.createWindow(options);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(desktop.mainWindow(), window);
    EXPECT_EQ(desktop.createWindow(options), nullptr);
    EXPECT_TRUE(window->makeCurrent());
    EXPECT_GT(desktop.screen().logicalDpi(), 0);

    int frames = 0;
    const int code = desktop.eventLoop().run(0.001, [&]() {
        if (++frames == 2) {
            window->close();
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(window->isOpen());
}

TEST(Desktop, TheInstalledDesktopIsTheOneEveryLayerSees) {
    EXPECT_EQ(Desktop::getInstance(), nullptr);
    Desktop& real = test::qtDesktop();
    Desktop::setInstance(&real);
    EXPECT_EQ(Desktop::getInstance(), &real);
    Desktop::setInstance(nullptr);
    EXPECT_EQ(Desktop::getInstance(), nullptr);
}

}  // namespace

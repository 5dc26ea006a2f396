#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "desktop/TextEntry.h"
#include "desktop/posix/PosixChildProcess.h"
#include "desktop/qt/QtDesktop.h"
#include "desktop/qt/QtWindow.h"
#include "desktop/qt/QtTextEntry.h"
#include "tests/desktop/QtTestApplication.h"

using namespace desktop;

namespace {

// Runs a program to its end (at most 20 s) and gives its exit code.
int runToEnd(const std::vector<std::string>& command) {
    PosixChildProcess child;
    if (!child.start(command[0], std::vector<std::string>(command.begin() + 1, command.end()))) {
        return -1;
    }
    int code = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!child.poll(&code)) {
        std::string ignored;
        child.readAvailable(ignored, 4096);
        if (std::chrono::steady_clock::now() > end) {
            child.kill();
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return code;
}

class QtDialogAnswerTest : public desktop::test::QtTest {};

// A real box on the display, answered by a key press from outside the
// process, as a user answers it.
TEST_F(QtDialogAnswerTest, AMessageBoxIsAnsweredByItsKeys) {
    struct Case {
        const char* key;
        MessageButtons buttons;
        MessageResult result;
    };
    int round = 0;
    for (const Case& c : std::vector<Case>{
             {"Return", MessageButtons::YesNoCancel, MessageResult::Yes},
             {"Escape", MessageButtons::YesNoCancel, MessageResult::Cancel},
             {"Escape", MessageButtons::OkCancel, MessageResult::Cancel},
             {"Return", MessageButtons::Ok, MessageResult::Ok},
         }) {
        const std::string title = "duroz box " + std::to_string(round++);
        // The user looks for the box until it is there, focuses it and
        // presses the key; a press that came too early is pressed again.
        std::atomic<bool> closed{false};
        std::thread user([&] {
            while (!closed) {
                runToEnd({"xdotool", "search", "--onlyvisible", "--name", title, "windowfocus", "%1", "key", c.key});
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
        const MessageResult result = desktop.messageBox().show(title, "Go on?", c.buttons);
        closed = true;
        user.join();
        EXPECT_EQ(result, c.result) << title;
    }
}

TEST_F(QtDialogAnswerTest, EntryControlsLieOverTheGLAreaHiddenUntilShown) {
    WindowOptions options;
    options.width = 320;
    options.height = 240;
    // A window of its own: the desktop's one main window may be taken.
    auto window = std::make_unique<qt::QtWindow>(options);
    window->show();
    TextEntry& entry = window->textEntry();
    EXPECT_FALSE(entry.state(TextEntryKind::SingleLine).visible);
    EXPECT_FALSE(entry.state(TextEntryKind::MultiLine).visible);
    entry.show(TextEntryKind::SingleLine, 10, 20, 100, 24);
    QApplication::processEvents();
    const TextEntryState shown = entry.state(TextEntryKind::SingleLine);
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.x, 10);
    EXPECT_EQ(shown.y, 20);
    EXPECT_EQ(shown.width, 100);
    EXPECT_EQ(shown.height, 24);
    auto& qtEntry = static_cast<qt::QtTextEntry&>(entry);
    EXPECT_TRUE(qtEntry.singleLine()->testAttribute(Qt::WA_NativeWindow));
    EXPECT_FALSE(entry.state(TextEntryKind::MultiLine).visible);
    EXPECT_GT(entry.dotsPerInchY(), 0);
    EXPECT_FALSE(entry.setFont("No Such Face At All", 16));
    window->close();
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/fake/FakeServices.h"
#include "desktop/fake/FakeWindow.h"
#include "desktop/qt/QtProcess.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "simulator/player/PlayerEditBoxServiceWin.h"
#include "simulator/player/PlayerFileDialogServiceWin.h"
#include "simulator/player/PlayerTaskServiceWin.h"
#include "simulator/player/Utf8Stream.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkFixtures.h"

using duroz2d::test::LogCapture;
using player::PlayerTask;
using player::PlayerTaskWin;
using player::PlayerTaskServiceWin;

namespace {

// Counts the events dispatched under a name.
class EventCounter {
public:
    explicit EventCounter(const std::string& name) {
        _listener = duroz2d::EventListenerCustom::create(name, [this](duroz2d::EventCustom*) { ++count; });
        duroz2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_listener, 1);
    }
    ~EventCounter() { duroz2d::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener); }
    int count = 0;

private:
    duroz2d::EventListenerCustom* _listener;
};

bool runToEnd(PlayerTask* task) {
    return duroz2d::test::stepFramesUntil([task] { return task->isCompleted(); });
}

class PlayerTaskServiceTest : public ::testing::Test {
protected:
    desktop::qt::QtProcess processes;
    PlayerTaskServiceWin service{&processes};
};

TEST_F(PlayerTaskServiceTest, ARealChildPrintsItsArgumentsAndEndsWithItsCode) {
    LogCapture logs;
    EventCounter events("print");
    PlayerTask* task = service.addTask("print", "sh", R"(-c "printf '%s|' \"$@\"; printf 'é\n' >&2; exit 3" x "two words" semi;colon $HOME)");
    EXPECT_EQ(service.findTask("print"), task);
    EXPECT_TRUE(task->isIdle());
    ASSERT_TRUE(task->run());
    EXPECT_TRUE(task->isRunning());
    ASSERT_TRUE(runToEnd(task));
    // No shell read the arguments: "$HOME" arrives as it was written.
    EXPECT_EQ(task->getOutput(), "two words|semi;colon|$HOME|é\n");
    EXPECT_EQ(task->getResultCode(), 3);
    EXPECT_GT(task->getLifetime(), 0.0f);
    EXPECT_EQ(events.count, 1);
    EXPECT_TRUE(logs.contains("CMD: two words|semi;colon|$HOME|é\n"));

    EXPECT_FALSE(task->run());
    EXPECT_TRUE(logs.contains("PlayerTaskWin::run() - task is not idle"));
}

TEST_F(PlayerTaskServiceTest, EndingsOfATask) {
    struct Case {
        const char* name;
        const char* program;
        const char* arguments;
        bool runs;
        int resultCode;
        size_t minOutput;
        size_t maxOutput;
    };
    for (const Case& c : std::vector<Case>{
             {"missing", "/no/such/program", "", false, 0, 0, 0},
             // 200 KB through a pipe that holds 64 KiB: drained to the end,
             // collected only to a little past 16 KiB
             {"lots", "head", "-c 200000 /dev/zero", true, 0, PlayerTaskWin::kOutputLimit + 1,
              PlayerTaskWin::kOutputLimit + PlayerTaskWin::kReadSize},
             {"signalled", "sh", "-c \"kill -9 $$\"", true, 128 + 9, 0, 0},
         }) {
        LogCapture logs;
        EventCounter events(c.name);
        PlayerTask* task = service.addTask(c.name, c.program, c.arguments);
        EXPECT_EQ(task->run(), c.runs) << c.name;
        ASSERT_TRUE(runToEnd(task)) << c.name;
        EXPECT_EQ(task->getResultCode(), c.resultCode) << c.name;
        EXPECT_GE(task->getOutput().size(), c.minOutput) << c.name;
        EXPECT_LE(task->getOutput().size(), c.maxOutput) << c.name;
        EXPECT_EQ(events.count, 1) << c.name;
        if (!c.runs) {
            EXPECT_TRUE(logs.contains(std::string("PlayerTaskWin::run() - create process failed, for execute ") +
                                      c.program));
        }
    }
}

TEST_F(PlayerTaskServiceTest, StoppingAndDroppingEndTheChild) {
    EventCounter events("sleeper");
    PlayerTask* task = service.addTask("sleeper", "sleep", "30");
    ASSERT_TRUE(task->run());
    const long long took = duroz2d::test::millisecondsToRun([task] { task->stopProcess(); });
    EXPECT_LT(took, 5000);
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(task->getResultCode(), -1);
    EXPECT_EQ(events.count, 1);
    duroz2d::test::stepFrames();
    EXPECT_EQ(task->getResultCode(), -1);
    EXPECT_EQ(events.count, 1);

    EventCounter dropped("dropped");
    ASSERT_TRUE(service.addTask("dropped", "sleep", "30")->run());
    service.dropTask("dropped");
    EXPECT_EQ(service.findTask("dropped"), nullptr);
    EXPECT_GE(dropped.count, 1);
    service.dropTask("never added");
    EXPECT_EQ(service.findTask("never added"), nullptr);
}

TEST(PlayerTaskFakeTest, TheConsoleWindowIsATerminalGivenAnArgumentVector) {
    desktop::fake::FakeProcess processes;
    PlayerTaskServiceWin service(&processes);
    PlayerTask* task = service.addTask("t", "/bin/tool", "--flag \"a b\"");
    task->runInConsoleWindow();
    ASSERT_EQ(processes.started.size(), 1u);
    EXPECT_EQ(processes.started[0].program, "x-terminal-emulator");
    EXPECT_EQ(processes.started[0].arguments, (std::vector<std::string>{"-e", "/bin/tool", "--flag", "a b"}));
    EXPECT_TRUE(task->isIdle());

    // A fake child: what it plays arrives, and its exit code ends the task.
    auto script = std::make_shared<desktop::fake::FakeChildProcess::Script>();
    script->output = "\xC3";  // a character split across two reads
    processes.nextChild = script;
    ASSERT_TRUE(task->run());
    EXPECT_EQ(script->arguments, (std::vector<std::string>{"--flag", "a b"}));
    duroz2d::test::stepFrames();
    script->output = "\xA9 \xFF!";
    script->ended = true;
    script->exitCode = 7;
    ASSERT_TRUE(runToEnd(task));
    EXPECT_EQ(task->getOutput(), "\xC3\xA9 \xEF\xBF\xBD!");
    EXPECT_EQ(task->getResultCode(), 7);
}

TEST(Utf8StreamTest, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::vector<std::string> pieces;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{
             {{"plain"}, "plain"},
             {{"\xE2\x82", "\xAC"}, "\xE2\x82\xAC"},
             {{"\xF0\x9F", "\x98", "\x80"}, "\xF0\x9F\x98\x80"},
             {{"a\x80z"}, "a\xEF\xBF\xBDz"},
             {{"\xC0\xAF"}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // an overlong slash
             {{"\xED\xA0\x80"}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
             {{"\xE2\x82"}, "\xEF\xBF\xBD"},  // cut off at the end
             {{"\xE2\x82x"}, "\xEF\xBF\xBDx"},
         }) {
        player::Utf8Stream stream;
        std::string out;
        for (const std::string& piece : c.pieces) {
            stream.feed(piece, out);
        }
        stream.finish(out);
        EXPECT_EQ(out, c.text);
    }
}

TEST(PlayerEditBoxServiceTest, ControlsAreHiddenUntilShownAtTheTruncatedRectangle) {
    desktop::fake::FakeWindow window;
    player::PlayerEditBoxServiceWin service(&window);
    EXPECT_FALSE(window.entries.single.visible);
    EXPECT_FALSE(window.entries.multi.visible);
    service.showSingleLineEdit(duroz2d::Rect(10.9f, 20.2f, 100.7f, 24.5f));
    const desktop::TextEntryState shown = window.entries.single;
    EXPECT_TRUE(shown.visible && shown.focused);
    EXPECT_EQ(shown.x, 10);
    EXPECT_EQ(shown.y, 20);
    EXPECT_EQ(shown.width, 100);
    EXPECT_EQ(shown.height, 24);
    EXPECT_FALSE(window.entries.multi.visible);
    service.showMultiLineEdit(duroz2d::Rect(1, 2, 3, 4));
    EXPECT_TRUE(window.entries.multi.visible && window.entries.multi.focused);

    struct Case {
        int points;
        int dpi;
        int pixels;
    };
    for (const Case& c : std::vector<Case>{{12, 96, 16}, {12, 120, 20}, {10, 96, 13}, {9, 72, 9}}) {
        EXPECT_EQ(player::PlayerEditBoxServiceWin::pixelHeightOf(c.points, c.dpi), c.pixels);
    }
    window.entries.dpi = 120;
    service.setFont("Sans", 12);
    EXPECT_EQ(window.entries.single.fontPixelHeight, 20);
    LogCapture logs;
    service.setFont("NoSuchFace", 12);
    EXPECT_TRUE(logs.contains("PlayerEditBoxServiceWin::setFont() - create HFONT for font \"NoSuchFace\" failed"));
    EXPECT_EQ(window.entries.multi.fontFace, "");  // the old font went first
}

TEST(PlayerFileDialogFilterTest, TheFilterListOfTheDialog) {
    using player::PlayerFileDialogServiceWin;
    const std::string z(1, '\0');
    struct Case {
        std::string filter;
        std::string list;
    };
    for (const Case& c : std::vector<Case>{
             {"", "All Files (*.*)" + z + "*.*" + z + z},
             {"Images|*.png,*.jpg", "Images (*.png;*.jpg)" + z + "*.png;*.jpg" + z + z},
             {"*.lua", "*.lua (*.lua)" + z + "*.lua" + z + z},
             {"png,jpg", "png,jpg (png;jpg)" + z + "png;jpg" + z + z},
             {"A|*.a|more", "A (*.a)" + z + "*.a" + z + z},
             {"A|*.a;", "A (*.a)" + z + "*.a" + z + " ()" + z + z + z},
             {"A|*.a;;B|*.b", "A (*.a)" + z + "*.a" + z + " ()" + z + z + "B (*.b)" + z + "*.b" + z + z},
         }) {
        EXPECT_EQ(PlayerFileDialogServiceWin::buildFilterString(c.filter), c.list) << c.filter;
    }
}

}  // namespace

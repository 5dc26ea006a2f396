#include <gtest/gtest.h>

#include <QTimer>

#include "desktop/qt/QtEventLoop.h"
#include "tests/desktop/QtTestApplication.h"

using desktop::qt::QtEventLoop;

namespace {

class QtEventLoopTest : public desktop::test::QtTest {
protected:
    QtEventLoop loop;
};

TEST_F(QtEventLoopTest, CallsTheFrameUntilQuitAndReturnsItsCode) {
    int frames = 0;
    const int code = loop.run(0.001, [&]() {
        if (++frames == 3) {
            loop.quit(7);
        }
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(frames, 3);
    EXPECT_DOUBLE_EQ(loop.interval(), 0.001);
}

TEST_F(QtEventLoopTest, DeliversEventsBetweenFrames) {
    int frames = 0;
    bool delivered = false;
    QTimer::singleShot(0, [&]() {
        delivered = true;
        loop.quit(0);
    });
    EXPECT_EQ(loop.run(1.0 / 60, [&]() { ++frames; }), 0);
    EXPECT_TRUE(delivered);
    EXPECT_GE(frames, 1);
}

TEST_F(QtEventLoopTest, AQuitBeforeRunEndsTheNextRunAtOnce) {
    loop.quit(3);
    int frames = 0;
    EXPECT_EQ(loop.run(0.001, [&]() { ++frames; }), 3);
    EXPECT_EQ(frames, 0);
    // The quit is used up.
    EXPECT_EQ(loop.run(0.001, [&]() {
        if (++frames == 2) {
            loop.quit(4);
        }
    }),
              4);
}

TEST_F(QtEventLoopTest, TheIntervalChangesWhileRunning) {
    int frames = 0;
    loop.run(0.001, [&]() {
        loop.setInterval(0.002);
        if (++frames == 2) {
            loop.quit();
        }
    });
    EXPECT_DOUBLE_EQ(loop.interval(), 0.002);
    loop.setInterval(-1);
    EXPECT_DOUBLE_EQ(loop.interval(), 0.0);
    loop.setInterval(1e12);
    EXPECT_DOUBLE_EQ(loop.interval(), 3600.0);
}

}  // namespace

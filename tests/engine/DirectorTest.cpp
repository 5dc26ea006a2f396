#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/support/Counted.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

using test::Counted;

class DirectorTest : public ::testing::Test {
protected:
    ~DirectorTest() override { Director::destroyInstance(); }

    // A timer counting the frames in which the director's scheduler runs it.
    void countTimerRuns() {
        director->getScheduler()->schedule([this](float) { ++timerRuns; }, this, 0.0f, false, "count");
    }

    Director* director = Director::getInstance();
    int timerRuns = 0;
};

TEST_F(DirectorTest, FrameEndsByFreeingUnretainedObjects) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    kept->retain();
    (new Counted(&deaths))->autorelease();
    // Objects made during the frame go at the end of that same frame.
    director->getScheduler()->schedule([&](float) { (new Counted(&deaths))->autorelease(); }, this, 0.0f, 0, 0.0f,
                                       false, "maker");
    director->stepFrame(0.1f);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

TEST_F(DirectorTest, StepFrameRunsTheSchedulerAndCountsFrames) {
    countTimerRuns();
    director->stepFrame(0.25f);
    director->stepFrame(0.5f);
    EXPECT_EQ(timerRuns, 2);
    EXPECT_EQ(director->getDeltaTime(), 0.5f);
    EXPECT_EQ(director->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, PausedFramesStillRunMainThreadFunctions) {
    countTimerRuns();
    int performed = 0;
    director->pause();
    EXPECT_TRUE(director->isPaused());
    director->getScheduler()->performFunctionInDurozThread([&] { ++performed; });
    director->stepFrame(0.1f);
    director->stepFrame(0.1f);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(director->getTotalFrames(), 2u);

    director->resume();
    EXPECT_FALSE(director->isPaused());
    director->stepFrame(0.1f);
    EXPECT_EQ(timerRuns, 1);
}

TEST_F(DirectorTest, MainLoopRunsFramesOnlyWhileAnimatingAndBeforeTheEnd) {
    countTimerRuns();
    director->mainLoop();
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "the first frame must not count the start-up";
    director->mainLoop();
    EXPECT_GE(director->getDeltaTime(), 0.0f);
    EXPECT_EQ(director->getTotalFrames(), 2u);

    director->stopAnimation();
    EXPECT_FALSE(director->isValid());
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), 2u);

    director->startAnimation();
    EXPECT_TRUE(director->isValid());
    EXPECT_TRUE(director->isNextDeltaTimeZero());
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);

    EXPECT_FALSE(director->isEndRequested());
    director->end();
    EXPECT_TRUE(director->isEndRequested());
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_EQ(timerRuns, 3);
}

TEST_F(DirectorTest, AnimationIntervalDefaultsToSixtyFrames) {
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    director->setAnimationInterval(0.5);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.5);
}

TEST_F(DirectorTest, ReplacedSchedulerIsReleasedAndTheNewOneRuns) {
    auto* first = director->getScheduler();
    first->retain();
    auto* second = new Scheduler();
    director->setScheduler(second);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
    second->release();

    test::LogCapture log;
    director->setScheduler(nullptr);
    EXPECT_TRUE(log.contains("Assert failed"));
    EXPECT_EQ(director->getScheduler(), second);
    countTimerRuns();
    director->stepFrame(0.1f);
    EXPECT_EQ(timerRuns, 1);
}

TEST_F(DirectorTest, SchedulerReplacedFromItsOwnCallbackLivesUntilTheFrameEnds) {
    struct WatchedScheduler : public Scheduler {
        explicit WatchedScheduler(bool* flag) : destroyed(flag) {}
        ~WatchedScheduler() override { *destroyed = true; }
        bool* destroyed;
    };
    bool destroyed = false;
    auto* watched = new WatchedScheduler(&destroyed);
    director->setScheduler(watched);
    watched->release();
    std::vector<bool> aliveAfterReplacement;
    watched->schedule(
        [&](float) {
            auto* fresh = new Scheduler();
            director->setScheduler(fresh);
            fresh->release();
            aliveAfterReplacement.push_back(!destroyed);
        },
        this, 0.0f, false, "replace");
    watched->schedule([&](float) { aliveAfterReplacement.push_back(!destroyed); }, this, 0.0f, false, "later");
    director->stepFrame(0.1f);
    EXPECT_EQ(aliveAfterReplacement, (std::vector<bool>{true, true}));
    EXPECT_TRUE(destroyed);
}

TEST_F(DirectorTest, DestroyInstanceGivesAFreshDirector) {
    director->stepFrame(0.1f);
    director->pause();
    Director::destroyInstance();
    director = Director::getInstance();
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_FALSE(director->isPaused());
    EXPECT_NE(director->getScheduler(), nullptr);
}

}  // namespace
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Scheduler.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingScriptEngine.h"

namespace duroz2d {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    ~SchedulerTest() override { scheduler->release(); }

    // Runs `count` frames of `dt` seconds.
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            scheduler->update(dt);
        }
    }

    Scheduler* scheduler = new Scheduler();
    int frame = 0;
    // Distinct addresses to schedule under.
    int targetA = 0, targetB = 0, targetC = 0;
};

struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> runFrames;  // the frame of each run, frames counted from 1
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerCountTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerCountTest, RunsInTheExpectedFrames) {
    const TimerCase& c = GetParam();
    std::vector<int> runs;
    scheduler->schedule([&](float) { runs.push_back(frame); }, &targetA, c.interval, c.repeat, c.delay, false, "k");
    frames(c.frames, c.dt);
    EXPECT_EQ(runs, c.runFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, TimerCountTest,
    ::testing::Values(
        TimerCase{"EveryFrame", 0.0f, CC_REPEAT_FOREVER, 0.0f, 0.25f, 4, {1, 2, 3, 4}},
        TimerCase{"EveryOtherFrame", 0.5f, CC_REPEAT_FOREVER, 0.0f, 0.25f, 8, {2, 4, 6, 8}},
        TimerCase{"RepeatTwiceMeansThreeRuns", 0.5f, 2, 0.0f, 0.25f, 12, {2, 4, 6}},
        TimerCase{"RepeatZeroRunsOnce", 0.0f, 0, 0.0f, 0.25f, 4, {1}},
        TimerCase{"DelayThenInterval", 0.5f, 2, 1.0f, 0.25f, 12, {4, 6, 8}},
        TimerCase{"DelayThenEveryFrame", 0.0f, CC_REPEAT_FOREVER, 0.5f, 0.25f, 4, {2, 3, 4}},
        TimerCase{"DelayNotYetReached", 0.0f, CC_REPEAT_FOREVER, 2.0f, 0.25f, 7, {}},
        TimerCase{"LongFrameCatchesUp", 0.25f, CC_REPEAT_FOREVER, 0.0f, 1.0f, 2, {1, 1, 1, 1, 2, 2, 2, 2}},
        TimerCase{"LongFrameStopsAtRepeat", 0.25f, 1, 0.0f, 1.0f, 2, {1, 1}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, CallbackGetsTheTimeItCovers) {
    std::vector<float> everyFrame, everyHalf;
    scheduler->schedule([&](float dt) { everyFrame.push_back(dt); }, &targetA, 0.0f, false, "frame");
    scheduler->schedule([&](float dt) { everyHalf.push_back(dt); }, &targetA, 0.5f, false, "half");
    frames(1, 0.25f);
    frames(1, 0.5f);
    EXPECT_EQ(everyFrame, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(everyHalf, (std::vector<float>{0.5f}));
}

TEST_F(SchedulerTest, SpentTimerIsNoLongerScheduled) {
    scheduler->schedule([](float) {}, &targetA, 0.0f, 1, 0.0f, false, "k");
    EXPECT_TRUE(scheduler->isScheduled("k", &targetA));
    EXPECT_FALSE(scheduler->isScheduled("k", &targetB));
    EXPECT_FALSE(scheduler->isScheduled("other", &targetA));
    frames(2, 0.1f);
    EXPECT_FALSE(scheduler->isScheduled("k", &targetA));
}

TEST_F(SchedulerTest, SameKeyAgainReplacesTheTimer) {
    std::vector<std::string> runs;
    scheduler->schedule([&](float) { runs.push_back("old"); }, &targetA, 0.0f, false, "k");
    scheduler->schedule([&](float) { runs.push_back("new"); }, &targetA, 0.0f, false, "k");
    scheduler->schedule([&](float) { runs.push_back("other target"); }, &targetB, 0.0f, false, "k");
    frames(1, 0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"new", "other target"}));
}

TEST_F(SchedulerTest, TimeScaleStretchesEveryFrame) {
    std::vector<float> seen;
    int halfSeconds = 0;
    scheduler->schedule([&](float dt) { seen.push_back(dt); }, &targetA, 0.0f, false, "frame");
    scheduler->schedule([&](float) { ++halfSeconds; }, &targetA, 0.5f, false, "half");
    scheduler->setTimeScale(0.5f);
    EXPECT_EQ(scheduler->getTimeScale(), 0.5f);
    frames(4, 0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.125f, 0.125f, 0.125f, 0.125f}));
    EXPECT_EQ(halfSeconds, 1);
}

struct Updatable {
    std::vector<std::string>* log;
    std::string name;
    void update(float) { log->push_back(name); }
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimers) {
    std::vector<std::string> order;
    Updatable plus5{&order, "+5"}, minus3{&order, "-3"}, zeroFirst{&order, "0 first"}, minus10{&order, "-10"},
        zeroSecond{&order, "0 second"};
    scheduler->schedule([&](float) { order.push_back("timer"); }, &targetA, 0.0f, false, "k");
    scheduler->scheduleUpdate(&plus5, 5, false);
    scheduler->scheduleUpdate(&minus3, -3, false);
    scheduler->scheduleUpdate(&zeroFirst, 0, false);
    scheduler->scheduleUpdate(&minus10, -10, false);
    scheduler->scheduleUpdate(&zeroSecond, 0, false);
    frames(1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"-10", "-3", "0 first", "0 second", "+5", "timer"}));

    order.clear();
    scheduler->scheduleUpdate(&minus10, 7, false);  // moves it to the end
    scheduler->unscheduleUpdate(&minus3);
    frames(1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"0 first", "0 second", "+5", "-10", "timer"}));
}

TEST_F(SchedulerTest, UnschedulingItselfInsideItsCallbackIsSafe) {
    // The callback's own state must outlive its run even though the
    // callback removes the timer that holds it.
    struct Probe {
        explicit Probe(bool* flag) : destroyed(flag) {}
        ~Probe() { *destroyed = true; }
        bool* destroyed;
    };
    bool destroyed = false;
    auto probe = std::make_shared<Probe>(&destroyed);
    int runs = 0;
    bool aliveAfterRemoval = false;
    scheduler->schedule(
        [this, &runs, &aliveAfterRemoval, probe](float) {
            ++runs;
            scheduler->unschedule("self", &targetA);
            aliveAfterRemoval = !*probe->destroyed;
        },
        &targetA, 0.1f, false, "self");
    probe.reset();
    frames(1, 1.0f);  // would run ten times but for the removal
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(scheduler->isScheduled("self", &targetA));
    frames(2, 1.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, RemovalInsideACallbackStopsWhatIsNotYetReached) {
    std::vector<std::string> runs;
    Updatable early{&runs, "early update"}, late{&runs, "late update"};
    scheduler->scheduleUpdate(&early, -1, false);
    scheduler->scheduleUpdate(&late, 1, false);
    scheduler->schedule(
        [&](float) {
            runs.push_back("remover");
            scheduler->unschedule("victim", &targetB);
            scheduler->unscheduleUpdate(&early);  // already ran this frame
            scheduler->unscheduleAllForTarget(&targetC);
        },
        &targetA, 0.0f, false, "remover");
    scheduler->schedule([&](float) { runs.push_back("victim"); }, &targetB, 0.0f, false, "victim");
    scheduler->schedule([&](float) { runs.push_back("c timer"); }, &targetC, 0.0f, false, "c");
    scheduler->schedule([&](float) { runs.push_back("survivor"); }, &targetB, 0.0f, false, "survivor");

    frames(1, 0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"early update", "late update", "remover", "survivor"}));
    runs.clear();
    frames(1, 0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"late update", "remover", "survivor"}));
}

TEST_F(SchedulerTest, UpdateRemovingALaterUpdateStopsIt) {
    std::vector<std::string> runs;
    Updatable late{&runs, "late"};
    scheduler->schedulePerFrame(
        [&](float) {
            runs.push_back("early");
            scheduler->unscheduleUpdate(&late);
        },
        &targetA, -5, false);
    scheduler->scheduleUpdate(&late, 5, false);
    frames(2, 0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"early", "early"}));
}

TEST_F(SchedulerTest, UnscheduleAllInsideACallbackStopsEverythingElse) {
    std::vector<std::string> runs;
    Updatable late{&runs, "update"};
    scheduler->scheduleUpdate(&late, 10, false);
    scheduler->schedulePerFrame(
        [&](float) {
            runs.push_back("first");
            scheduler->unscheduleAll();
        },
        &targetA, 0, false);
    scheduler->schedule([&](float) { runs.push_back("timer"); }, &targetB, 0.0f, false, "k");
    scheduler->scheduleScriptFunc(1, 0.0f, false);
    auto* engine = new test::RecordingScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    frames(2, 0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(engine->scheduleEvents.empty());
    ScriptEngineManager::getInstance()->removeScriptEngine();
}

TEST_F(SchedulerTest, WhatACallbackSchedulesStartsInTheNextFrame) {
    std::vector<std::pair<std::string, int>> runs;
    Updatable added{nullptr, ""};
    std::vector<std::string> updates;
    added.log = &updates;
    added.name = "added update";
    scheduler->schedule(
        [&](float) {
            runs.emplace_back("parent", frame);
            scheduler->schedule([&](float) { runs.emplace_back("child", frame); }, &targetB, 0.0f, false, "child");
            scheduler->scheduleUpdate(&added, 0, false);
        },
        &targetA, 0.0f, 0, 0.0f, false, "parent");
    frames(3, 0.1f);
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{{"parent", 1}, {"child", 2}, {"child", 3}}));
    EXPECT_EQ(updates, (std::vector<std::string>{"added update", "added update"}));
}

TEST_F(SchedulerTest, PausedTargetStandsStillAndResumesWhereItWas) {
    std::vector<int> timerRuns;
    std::vector<std::string> updates;
    Updatable target{&updates, "update"};
    scheduler->schedule([&](float) { timerRuns.push_back(frame); }, &target, 0.5f, false, "k");
    scheduler->scheduleUpdate(&target, 0, false);
    frames(1, 0.25f);
    scheduler->pauseTarget(&target);
    EXPECT_TRUE(scheduler->isTargetPaused(&target));
    frames(4, 0.25f);
    scheduler->resumeTarget(&target);
    EXPECT_FALSE(scheduler->isTargetPaused(&target));
    frames(2, 0.25f);
    // Half a second of unpaused time: frames 1 and 6.
    EXPECT_EQ(timerRuns, (std::vector<int>{6}));
    EXPECT_EQ(updates.size(), 3u);
}

TEST_F(SchedulerTest, PausedFlagAppliesToANewTargetOnly) {
    int runs = 0;
    scheduler->schedule([&](float) { ++runs; }, &targetA, 0.0f, true, "first");
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    scheduler->schedule([&](float) { ++runs; }, &targetA, 0.0f, false, "second");
    EXPECT_TRUE(scheduler->isTargetPaused(&targetA));
    frames(1, 0.1f);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(scheduler->isTargetPaused(&targetB));
}

TEST_F(SchedulerTest, PausingInsideACallbackStopsTheTargetsRemainingTimers) {
    std::vector<std::string> runs;
    scheduler->schedule(
        [&](float) {
            runs.push_back("pauser");
            scheduler->pauseTarget(&targetA);
        },
        &targetA, 0.0f, false, "pauser");
    scheduler->schedule([&](float) { runs.push_back("sibling"); }, &targetA, 0.0f, false, "sibling");
    frames(2, 0.1f);
    EXPECT_EQ(runs, (std::vector<std::string>{"pauser"}));
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnceInTheNextUpdateInTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);  // touched by the main thread only
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t, &seen] {
            for (int i = 0; i < kPerThread; ++i) {
                scheduler->performFunctionInDurozThread([t, i, &seen] { seen[t].push_back(i); });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& list : seen) {
        EXPECT_TRUE(list.empty());
    }
    frames(1, 0.1f);
    std::vector<int> expected(kPerThread);
    for (int i = 0; i < kPerThread; ++i) {
        expected[i] = i;
    }
    for (const auto& list : seen) {
        EXPECT_EQ(list, expected);
    }
    frames(1, 0.1f);
    EXPECT_EQ(seen[0].size(), static_cast<size_t>(kPerThread));
}

TEST_F(SchedulerTest, FunctionQueuedByAQueuedFunctionWaitsForTheNextUpdate) {
    std::vector<int> runs;
    scheduler->performFunctionInDurozThread([&] {
        runs.push_back(frame);
        scheduler->performFunctionInDurozThread([&] { runs.push_back(frame); });
    });
    frames(2, 0.1f);
    EXPECT_EQ(runs, (std::vector<int>{1, 2}));

    scheduler->performFunctionInDurozThread([&] { runs.push_back(-1); });
    scheduler->removeAllFunctionsToBePerformedInDurozThread();
    frames(1, 0.1f);
    EXPECT_EQ(runs.size(), 2u);
}

class SchedulerScriptTest : public SchedulerTest {
protected:
    SchedulerScriptTest() { ScriptEngineManager::getInstance()->setScriptEngine(engine); }
    ~SchedulerScriptTest() override { ScriptEngineManager::getInstance()->removeScriptEngine(); }

    std::vector<std::pair<int32_t, float>> events() const {
        std::vector<std::pair<int32_t, float>> result;
        for (const SchedulerScriptData& data : engine->scheduleEvents) {
            result.emplace_back(data.handler, data.elapse);
        }
        return result;
    }

    test::RecordingScriptEngine* engine = new test::RecordingScriptEngine();
};

TEST_F(SchedulerScriptTest, EntriesDispatchScheduleEventsUntilUnscheduled) {
    const unsigned int everyFrame = scheduler->scheduleScriptFunc(7, 0.0f, false);
    const unsigned int everyHalf = scheduler->scheduleScriptFunc(9, 0.5f, false);
    scheduler->scheduleScriptFunc(11, 0.0f, true);
    EXPECT_EQ(everyFrame, 1u);
    EXPECT_EQ(everyHalf, 2u);

    frames(2, 0.25f);
    EXPECT_EQ(events(), (std::vector<std::pair<int32_t, float>>{{7, 0.25f}, {7, 0.25f}, {9, 0.5f}}));
    for (int32_t kind : engine->eventKinds) {
        EXPECT_EQ(kind, kScheduleEvent);
    }

    engine->scheduleEvents.clear();
    scheduler->unscheduleScriptEntry(everyFrame);
    scheduler->unscheduleScriptEntry(12345);  // unknown ids change nothing
    frames(2, 0.25f);
    EXPECT_EQ(events(), (std::vector<std::pair<int32_t, float>>{{9, 0.5f}}));
}

TEST_F(SchedulerScriptTest, EntryUnscheduledByItsOwnHandlerRunsOnce) {
    const unsigned int id = scheduler->scheduleScriptFunc(3, 0.1f, false);
    engine->onEvent = [&](const ScriptEvent&) { scheduler->unscheduleScriptEntry(id); };
    frames(2, 1.0f);
    EXPECT_EQ(events(), (std::vector<std::pair<int32_t, float>>{{3, 0.1f}}));
}

TEST_F(SchedulerScriptTest, WithoutAnEngineEntriesRunSilently) {
    ScriptEngineManager::getInstance()->removeScriptEngine();
    scheduler->scheduleScriptFunc(3, 0.0f, false);
    frames(2, 0.1f);  // nothing to dispatch to, and nothing breaks
    engine = new test::RecordingScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    frames(1, 0.1f);
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(SchedulerScriptTest, HandlerBeyondTheEventsRangeIsRefused) {
    test::LogCapture log;
    EXPECT_EQ(scheduler->scheduleScriptFunc(0x80000000u, 0.0f, false), 0u);
    EXPECT_TRUE(log.contains("cannot be scheduled"));
    frames(1, 0.1f);
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace duroz2d

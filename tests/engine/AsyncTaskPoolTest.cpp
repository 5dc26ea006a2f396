#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/AsyncTaskPool.h"
#include "engine/2d/Director.h"

namespace duroz2d {
namespace {

class AsyncTaskPoolTest : public ::testing::Test {
protected:
    ~AsyncTaskPoolTest() override {
        AsyncTaskPool::destroyInstance();
        Director::destroyInstance();
    }

    // Frames until the condition holds, at most about two seconds.
    template <class Done>
    bool runFramesUntil(const Done& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Director::getInstance()->stepFrame(0.0f);
        }
        return done();
    }
};

TEST_F(AsyncTaskPoolTest, TasksRunOnAWorkerAndCallBackOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> ranElsewhere{false};
    std::thread::id calledOn;
    int param = 5;
    void* seenParam = nullptr;
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO,
        [&](void* p) {
            calledOn = std::this_thread::get_id();
            seenParam = p;
        },
        &param, [&] { ranElsewhere = std::this_thread::get_id() != mainThread; });
    ASSERT_TRUE(runFramesUntil([&] { return seenParam != nullptr; }));
    EXPECT_TRUE(ranElsewhere);
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(seenParam, &param);
}

TEST_F(AsyncTaskPoolTest, TasksOfOneTypeRunInOrder) {
    std::vector<int> order;
    std::mutex mutex;
    for (int i = 0; i < 5; ++i) {
        AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_OTHER, [&, i] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(i);
        });
    }
    ASSERT_TRUE(runFramesUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() == 5;
    }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AsyncTaskPoolTest, UnknownTypesAreRefused) {
    bool ran = false;
    AsyncTaskPool::getInstance()->enqueue(static_cast<AsyncTaskPool::TaskType>(9), [&] { ran = true; });
    AsyncTaskPool::getInstance()->stopTasks(static_cast<AsyncTaskPool::TaskType>(-1));
    Director::getInstance()->stepFrame(0.0f);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace duroz2d

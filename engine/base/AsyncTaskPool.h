#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace duroz2d {

// Runs tasks on worker threads, one thread per task type, in the order
// they were queued; each task's callback then runs on the main thread (a
// function performed by the main scheduler).
class AsyncTaskPool {
public:
    using TaskCallBack = std::function<void(void*)>;

    enum class TaskType {
        TASK_IO,
        TASK_NETWORK,
        TASK_OTHER,
        TASK_MAX_TYPE,
    };

    static AsyncTaskPool* getInstance();
    static void destroyInstance();

    AsyncTaskPool();
    // Drops the tasks not started yet and waits for those running.
    ~AsyncTaskPool();
    AsyncTaskPool(const AsyncTaskPool&) = delete;
    AsyncTaskPool& operator=(const AsyncTaskPool&) = delete;

    // Drops the queued tasks of the type; their callbacks never run. An
    // unknown type is refused (logged).
    void stopTasks(TaskType type);
    void enqueue(TaskType type, TaskCallBack callback, void* callbackParam, std::function<void()> task);
    // Without a callback.
    void enqueue(TaskType type, std::function<void()> task);

private:
    class Worker {
    public:
        Worker();
        ~Worker();
        void push(std::function<void()> job);
        void clear();

    private:
        void run();

        std::mutex _mutex;
        std::condition_variable _wake;
        std::deque<std::function<void()>> _jobs;
        bool _stop = false;
        std::thread _thread;
    };

    Worker* workerFor(TaskType type);

    Worker _workers[static_cast<int>(TaskType::TASK_MAX_TYPE)];
};

}  // namespace duroz2d

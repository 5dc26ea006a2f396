#include "engine/base/AsyncTaskPool.h"

#include "engine/base/Log.h"
#include "engine/base/MainScheduler.h"
#include "engine/base/Scheduler.h"
#include "engine/base/ScriptEngineProtocol.h"

namespace duroz2d {

namespace {
AsyncTaskPool* g_pool = nullptr;
}

AsyncTaskPool* AsyncTaskPool::getInstance() {
    if (!g_pool) {
        g_pool = new AsyncTaskPool();
    }
    return g_pool;
}

void AsyncTaskPool::destroyInstance() {
    if (g_pool) {
        forgetPlainObjectInScripts(g_pool, "AsyncTaskPool");
    }
    delete g_pool;
    g_pool = nullptr;
}

AsyncTaskPool::AsyncTaskPool() = default;
AsyncTaskPool::~AsyncTaskPool() = default;

AsyncTaskPool::Worker* AsyncTaskPool::workerFor(TaskType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(TaskType::TASK_MAX_TYPE)) {
        log("AsyncTaskPool: unknown task type %d", index);
        return nullptr;
    }
    return &_workers[index];
}

void AsyncTaskPool::stopTasks(TaskType type) {
    if (Worker* worker = workerFor(type)) {
        worker->clear();
    }
}

void AsyncTaskPool::enqueue(TaskType type, TaskCallBack callback, void* callbackParam, std::function<void()> task) {
    Worker* worker = workerFor(type);
    if (!worker) {
        return;
    }
    // The scheduler is taken on the main thread: the worker must not ask
    // for it.
    Scheduler* scheduler = getMainScheduler();
    scheduler->retain();
    worker->push([task = std::move(task), callback = std::move(callback), callbackParam, scheduler] {
        if (task) {
            task();
        }
        scheduler->performFunctionInDurozThread([callback, callbackParam, scheduler] {
            if (callback) {
                callback(callbackParam);
            }
            scheduler->release();
        });
    });
}

void AsyncTaskPool::enqueue(TaskType type, std::function<void()> task) {
    enqueue(type, nullptr, nullptr, std::move(task));
}

AsyncTaskPool::Worker::Worker() : _thread([this] { run(); }) {}

AsyncTaskPool::Worker::~Worker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _jobs.clear();
    }
    _wake.notify_all();
    _thread.join();
}

void AsyncTaskPool::Worker::push(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void AsyncTaskPool::Worker::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.clear();
}

void AsyncTaskPool::Worker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            if (_stop) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

}  // namespace duroz2d

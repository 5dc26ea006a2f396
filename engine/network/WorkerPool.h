#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace duroz2d {
namespace network {

// Runs jobs on up to maxThreads threads, started as work arrives and kept
// until stop().
//
// A job may own things that only the main thread may let go of (references,
// files). The handler therefore takes ownership of each job and must pass it
// on, to the main thread or back to the pool with handBack, never drop it on
// the worker. stop() returns what never ran and what was handed back, so the
// owner disposes of it on its own thread.
template <class Job>
class WorkerPool {
public:
    using Handler = std::function<void(Job)>;

    WorkerPool(size_t maxThreads, Handler handler)
        : _maxThreads(std::max<size_t>(1, maxThreads)), _handler(std::move(handler)) {}
    ~WorkerPool() { stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(Job job) {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(std::move(job));
        if (_jobs.size() > _idle && _threads.size() < _maxThreads) {
            _threads.emplace_back([this] { run(); });
        } else {
            _wake.notify_one();
        }
    }

    // For a worker whose job was cut short by the owner's shutdown.
    void handBack(Job job) {
        std::lock_guard<std::mutex> lock(_mutex);
        _handedBack.push_back(std::move(job));
    }

    // Lets the running jobs end (the owner aborts their transfers first),
    // joins every thread and returns the jobs left over.
    std::vector<Job> stop() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (std::thread& thread : _threads) {
            thread.join();
        }
        _threads.clear();
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<Job> left(std::make_move_iterator(_jobs.begin()), std::make_move_iterator(_jobs.end()));
        _jobs.clear();
        for (Job& job : _handedBack) {
            left.push_back(std::move(job));
        }
        _handedBack.clear();
        return left;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(_mutex);
        while (true) {
            ++_idle;
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            --_idle;
            if (_stopping) {
                return;
            }
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            _handler(std::move(job));
            lock.lock();
        }
    }

    const size_t _maxThreads;
    const Handler _handler;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<Job> _handedBack;
    std::vector<std::thread> _threads;
    size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace network
}  // namespace duroz2d

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace duroz2d {

class Node;
class Scheduler;

namespace brinmar {

class ScriptCallback;

// Loads sprite sheets (a plist with its texture) and single textures without
// stalling the frame. File reading, plist parsing and image decoding run on
// the loader's one worker thread; the main thread then makes the texture and
// the sprite frames in the engine's caches and answers the caller with
// (success, name). Tasks waiting for the same file share one load.
//
// Every task is answered exactly once unless its target's tasks are removed
// first: at once inside the add when there is nothing to load (already
// cached, missing file, no target, a stopped loader), otherwise on the main
// thread from a per-frame callback that runs only while tasks are pending.
// Answers run with no loader lock held, so they may add or remove tasks.
//
// Threads: every operation is for the main thread. The worker touches no
// cache, no texture, no reference count of anything shared, and never Lua.
class ResAsyncLoader : public Ref {
public:
    using NativeCallback = std::function<void(bool success, const std::string& name)>;

    // Created on first use. It holds one reference more than its owner's, so
    // that its scheduled callback stays valid after destroyInstance.
    static ResAsyncLoader* getInstance();
    // Stops the instance's worker and forgets it; the next getInstance makes
    // a new loader with a worker of its own.
    static void destroyInstance();

    // Whoever takes a packager out of the engine's file lookup calls this
    // before destroying it: it returns once no file read that the worker
    // began earlier is still going, and later reads no longer see the
    // packager.
    static void waitForFileReads();

    // The answer's name is the plist name as passed for a sheet, the image's
    // full path for a loaded image (its name as passed when it is already
    // cached or missing), "" when neither is named. A plist name that does
    // not resolve is answered with its full path, i.e. "".
    void addLuaTask(Node* target, const char* plist, const char* image, ScriptCallback* callback);
    // As addLuaTask, for native callers: an empty (not null) plist name counts
    // as named, and a plist that does not resolve is answered with the name
    // as passed.
    void addTask(Node* target, const char* plist, const char* image, const NativeCallback& callback);
    // The target's tasks that are not answered yet are never answered; their
    // target and callback are dropped. A load already under way still
    // serves the other tasks waiting for the same file.
    void removeTask(Node* target);
    // The worker finishes the task it holds and ends; the tasks it leaves are
    // answered with failure, as is every task added afterwards.
    void stopWorker();

    // Tasks queued and not yet finished on the main thread.
    uint32_t getPendingCount() const { return _pendingCount; }

    ~ResAsyncLoader() override;

private:
    // Lets the singleton's own reference go once the loader is stopped and
    // nothing is left for its main-thread callback.
    void releaseWhenIdle();
    struct ResAsyncStruct;
    struct Queues;
    using TaskPtr = std::unique_ptr<ResAsyncStruct>;

    ResAsyncLoader();

    // The checks of an add that may answer at once; queues what is left.
    void addChecked(TaskPtr task, Node* target, const char* plist, const char* image, bool reportResolvedPlist);
    void queue(TaskPtr task, Node* target);
    void appendToWaitList(ResAsyncStruct* task);
    void startWorker();

    void loadThread();
    static void loadFiles(ResAsyncStruct& task);

    void loadCallback(float dt);
    ResAsyncStruct* takeResult();
    void makeTextureAndFrames(ResAsyncStruct& task);
    void finishTask(ResAsyncStruct& task);
    // Answers every task waiting under the key that is not answered yet.
    // With `headedBy`, only when that task still heads the key's list.
    void finishTasks(bool plistMap, std::string key, bool success, const ResAsyncStruct* headedBy);

    void notify(ResAsyncStruct& task, bool success, const std::string& name);
    static void notifyScriptCallback(ResAsyncStruct& task, bool success, const std::string& name);
    static void notifyNativeCallback(ResAsyncStruct& task, bool success, const std::string& name);

    // The callback follows the director's current scheduler.
    void scheduleCallback();
    void unscheduleCallback();

    std::unique_ptr<Queues> _queues;
    uint32_t _pendingCount = 0;
    bool _stopped = false;
    // Whether the singleton's own reference went with the last task.
    bool _idleReleased = false;
    Scheduler* _callbackScheduler = nullptr;  // retained while the callback is scheduled on it
};

}  // namespace brinmar
}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::brinmar::ResAsyncLoader);

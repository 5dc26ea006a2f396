#include "services/ResAsyncLoader.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Data.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Texture2DPkgReader.h"
#include "engine/renderer/TextureCache.h"
#include "script/LuaValue.h"
#include "services/ScriptCallback.h"

namespace duroz2d {
namespace brinmar {

namespace {

const char* const kCallbackKey = "ResAsyncLoader::loadCallback";

ResAsyncLoader* g_instance = nullptr;

// Held by a worker while it reads files, so that a packager leaving the file
// lookup can wait for the reads that may still call it. One for every
// loader: an old loader's worker may still be finishing its task.
std::mutex& fileReadMutex() {
    static std::mutex mutex;
    return mutex;
}

TextureCache* textureCache() { return Director::getInstance()->getTextureCache(); }

}  // namespace

// One task. The caller's references (target, callback) are touched on the
// main thread only. The loaded fields are written by the worker before it
// hands the task over through the result queue, and read by the main thread
// after it took the task from there. The flags are under the task mutex.
struct ResAsyncLoader::ResAsyncStruct {
    std::string plist;      // empty for an image task
    std::string imagePath;  // full path; a sheet's is found by the worker
    ScriptCallback* scriptCallback = nullptr;
    NativeCallback nativeCallback;
    Node* target = nullptr;
    ValueMap dictionary;
    Data packageTextureBytes;
    Image* image = nullptr;
    bool scriptTask = false;
    bool packageTexture = false;
    bool success = false;
    // Loads its key's file for every task waiting for it.
    bool loading = false;
    // Answered or removed: never notified again.
    bool released = false;

    // Freed on the main thread only: an image's last release reaches the
    // script engine.
    ~ResAsyncStruct() {
        releaseRefs();
        DUROZ_SAFE_RELEASE(image);
    }

    bool isPlistTask() const { return !plist.empty(); }
    const std::string& key() const { return isPlistTask() ? plist : imagePath; }

    // Drops the caller's references; the target goes at the end of the frame,
    // as the answer may still be looking at it.
    void releaseRefs() {
        if (target) {
            target->autorelease();
            target = nullptr;
        }
        DUROZ_SAFE_RELEASE_NULL(scriptCallback);
        nativeCallback = nullptr;
    }
};

struct ResAsyncLoader::Queues {
    using WaitList = std::list<ResAsyncStruct*>;
    using WaitMap = std::unordered_map<std::string, WaitList>;

    std::thread worker;

    // Guarded by taskMutex: the queue, both wait maps, the tasks' flags and quit.
    std::mutex taskMutex;
    std::condition_variable wake;
    WaitMap plistWaits;  // by plist name as passed
    WaitMap imageWaits;  // by image full path
    std::deque<ResAsyncStruct*> tasks;
    bool quit = false;

    // Guarded by resultMutex.
    std::mutex resultMutex;
    std::deque<ResAsyncStruct*> results;

    WaitMap& waitsOf(const ResAsyncStruct& task) { return task.isPlistTask() ? plistWaits : imageWaits; }

    // Whether the task is the one that loads its key.
    bool headsItsList(const ResAsyncStruct& task) {
        WaitMap& waits = waitsOf(task);
        auto found = waits.find(task.key());
        return found != waits.end() && !found->second.empty() && found->second.front() == &task;
    }

    void removeFromItsList(ResAsyncStruct* task) {
        WaitMap& waits = waitsOf(*task);
        auto found = waits.find(task->key());
        if (found == waits.end()) {
            return;
        }
        found->second.remove(task);
        if (found->second.empty()) {
            waits.erase(found);
        }
    }

    void pushResult(ResAsyncStruct* task) {
        std::lock_guard<std::mutex> lock(resultMutex);
        results.push_back(task);
    }
};

ResAsyncLoader* ResAsyncLoader::getInstance() {
    if (!g_instance) {
        g_instance = new ResAsyncLoader();
        g_instance->retain();
    }
    return g_instance;
}

void ResAsyncLoader::destroyInstance() {
    if (!g_instance) {
        return;
    }
    ResAsyncLoader* loader = g_instance;
    g_instance = nullptr;
    loader->stopWorker();
    loader->release();
    // The singleton's own reference goes once nothing is left for the
    // main-thread callback; until then the callback holds it and lets it
    // go with the last task (releaseWhenIdle).
    loader->releaseWhenIdle();
}

void ResAsyncLoader::releaseWhenIdle() {
    if (!_stopped || _pendingCount != 0 || _idleReleased) {
        return;
    }
    _idleReleased = true;
    // From inside the scheduler's callback the loader may not go at once:
    // the pool lets it go at the end of the frame.
    autorelease();
}

void ResAsyncLoader::waitForFileReads() { std::lock_guard<std::mutex> reads(fileReadMutex()); }

ResAsyncLoader::ResAsyncLoader() : _queues(new Queues()) {}

ResAsyncLoader::~ResAsyncLoader() {
    stopWorker();
    unscheduleCallback();
    while (ResAsyncStruct* task = takeResult()) {
        delete task;
    }
}

// ---- Adding ----

void ResAsyncLoader::addLuaTask(Node* target, const char* plist, const char* image, ScriptCallback* callback) {
    TaskPtr task(new ResAsyncStruct());
    task->scriptTask = true;
    task->scriptCallback = callback;
    DUROZ_SAFE_RETAIN(callback);
    addChecked(std::move(task), target, plist && *plist ? plist : nullptr, image, true);
}

void ResAsyncLoader::addTask(Node* target, const char* plist, const char* image, const NativeCallback& callback) {
    TaskPtr task(new ResAsyncStruct());
    task->nativeCallback = callback;
    addChecked(std::move(task), target, plist, image, false);
}

void ResAsyncLoader::addChecked(TaskPtr task, Node* target, const char* plist, const char* image,
                                bool reportResolvedPlist) {
    FileUtils* files = FileUtils::getInstance();
    std::string imagePath;
    if (plist) {
        if (SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(plist)) {
            return notify(*task, true, plist);
        }
        const std::string fullPath = files->fullPathForFilename(plist);
        if (fullPath.empty() || !files->isFileExist(fullPath)) {
            return notify(*task, false, reportResolvedPlist ? fullPath : std::string(plist));
        }
        task->plist = plist;
        // Scripts always pass an image name; an empty one leaves the sheet's own.
        if (image && *image) {
            imagePath = files->fullPathForFilename(image);
        }
    } else if (image) {
        if (textureCache()->getTextureForKey(image)) {
            return notify(*task, true, image);
        }
        imagePath = files->fullPathForFilename(image);
        if (imagePath.empty() || !files->isFileExist(imagePath)) {
            return notify(*task, false, image);
        }
    } else {
        return notify(*task, true, "");
    }
    task->imagePath = imagePath;
    queue(std::move(task), target);
}

void ResAsyncLoader::queue(TaskPtr task, Node* target) {
    // A task without a target would have nobody to answer for, and one for
    // a stopped worker would never load: both are answered now instead.
    if (!target || _stopped) {
        log("ResAsyncLoader: \"%s\" is not loaded: %s", task->key().c_str(),
            target ? "the loader is stopped" : "no target");
        const std::string name = task->key();
        return notify(*task, false, name);
    }
    startWorker();
    scheduleCallback();
    ++_pendingCount;
    task->target = target;
    target->retain();
    ResAsyncStruct* queued = task.release();
    {
        std::lock_guard<std::mutex> lock(_queues->taskMutex);
        _queues->tasks.push_back(queued);
        appendToWaitList(queued);
    }
    _queues->wake.notify_one();
}

void ResAsyncLoader::appendToWaitList(ResAsyncStruct* task) { _queues->waitsOf(*task)[task->key()].push_back(task); }

void ResAsyncLoader::startWorker() {
    if (_queues->worker.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_queues->taskMutex);
        _queues->quit = false;
    }
    _queues->worker = std::thread(&ResAsyncLoader::loadThread, this);
}

// ---- Removing and stopping ----

void ResAsyncLoader::removeTask(Node* target) {
    if (!target) {
        return;
    }
    std::vector<ResAsyncStruct*> removed;
    {
        std::lock_guard<std::mutex> lock(_queues->taskMutex);
        for (Queues::WaitMap* waits : {&_queues->plistWaits, &_queues->imageWaits}) {
            for (auto entry = waits->begin(); entry != waits->end();) {
                Queues::WaitList& list = entry->second;
                for (auto it = list.begin(); it != list.end();) {
                    ResAsyncStruct* task = *it;
                    if (task->target != target || task->released) {
                        ++it;
                        continue;
                    }
                    task->released = true;
                    removed.push_back(task);
                    // A load under way stays at the head: it still answers the others.
                    it = task->loading ? std::next(it) : list.erase(it);
                }
                entry = list.empty() ? waits->erase(entry) : std::next(entry);
            }
        }
    }
    // Outside the lock: a callback's release function may call back in.
    for (ResAsyncStruct* task : removed) {
        task->releaseRefs();
    }
}

void ResAsyncLoader::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(_queues->taskMutex);
        _queues->quit = true;
    }
    _queues->wake.notify_all();
    if (_queues->worker.joinable()) {
        _queues->worker.join();
    }
    _stopped = true;
    std::deque<ResAsyncStruct*> left;
    {
        std::lock_guard<std::mutex> lock(_queues->taskMutex);
        left.swap(_queues->tasks);
    }
    // Answered with failure by the main-thread callback, like any other
    // task that did not load.
    for (ResAsyncStruct* task : left) {
        _queues->pushResult(task);
    }
}

// ---- The worker ----

void ResAsyncLoader::loadThread() {
    Queues& q = *_queues;
    for (;;) {
        ResAsyncStruct* task = nullptr;
        bool load = false;
        {
            std::unique_lock<std::mutex> lock(q.taskMutex);
            q.wake.wait(lock, [&q] { return q.quit || !q.tasks.empty(); });
            if (q.quit) {
                return;
            }
            task = q.tasks.front();
            q.tasks.pop_front();
            load = !task->released && q.headsItsList(*task);
            task->loading = load;
        }
        if (load) {
            loadFiles(*task);
        }
        q.pushResult(task);
    }
}

void ResAsyncLoader::loadFiles(ResAsyncStruct& task) {
    std::unique_lock<std::mutex> reading(fileReadMutex());
    FileUtils* files = FileUtils::getInstance();
    if (task.isPlistTask() && task.dictionary.empty()) {
        const std::string plistPath = files->fullPathForFilename(task.plist);
        task.dictionary = files->getValueMapFromFile(plistPath);
        // A sheet that does not read has no frames to make: its texture is
        // not worth loading, and the sheet must not count as loaded.
        if (task.dictionary.empty()) {
            return;
        }
        if (task.imagePath.empty()) {
            task.imagePath = SpriteFrameCache::sheetTexturePath(task.dictionary, plistPath);
        }
    }
    if (task.imagePath.empty()) {
        return;
    }
    Data bytes = files->getDataFromFile(task.imagePath);
    if (bytes.isNull()) {
        log("empty textureFile!:%s", task.imagePath.c_str());
        return;
    }
    if (files->isPackageFilePath(task.imagePath)) {
        // The package texture reader makes GL calls: its turn comes on the main thread.
        task.packageTextureBytes = std::move(bytes);
        task.packageTexture = true;
        task.success = true;
        return;
    }
    reading.unlock();
    task.image = new Image();
    task.success = task.image->initWithImageData(bytes.getBytes(), bytes.getSize());
}

// ---- The main-thread callback ----

void ResAsyncLoader::loadCallback(float dt) {
    while (ResAsyncStruct* taken = takeResult()) {
        TaskPtr task(taken);
        if (!task->released || task->loading) {
            if (task->loading && task->success) {
                makeTextureAndFrames(*task);
            }
            finishTask(*task);
        }
        task.reset();
        --_pendingCount;
    }
    if (_pendingCount == 0) {
        unscheduleCallback();
        releaseWhenIdle();
    }
}

ResAsyncLoader::ResAsyncStruct* ResAsyncLoader::takeResult() {
    std::lock_guard<std::mutex> lock(_queues->resultMutex);
    if (_queues->results.empty()) {
        return nullptr;
    }
    ResAsyncStruct* task = _queues->results.front();
    _queues->results.pop_front();
    return task;
}

namespace {

Texture2D* textureFromPackageBytes(Data* bytes) {
    Texture2DPkgReader* reader = textureCache()->getPkgReader();
    Texture2D* texture = nullptr;
    if (!reader) {
        log("ResAsyncLoader: no package texture reader is installed");
    } else if (bytes->getSize() <= INT32_MAX) {
        texture = reader->readTexture(bytes->getBytes(), static_cast<int32_t>(bytes->getSize()));
    }
    bytes->clear();
    return texture;
}

Texture2D* textureFromImage(Image** image) {
    auto* texture = new Texture2D();
    const bool made = texture->initWithImage(*image);
    DUROZ_SAFE_RELEASE_NULL(*image);
    if (!made) {
        texture->release();
        return nullptr;
    }
    return texture;
}

}  // namespace

// A texture that cannot be made fails the load: the caches get nothing
// empty to hand out later.
void ResAsyncLoader::makeTextureAndFrames(ResAsyncStruct& task) {
    Texture2D* texture = textureCache()->getTextureForKey(task.imagePath);
    if (!texture) {
        texture = task.packageTexture ? textureFromPackageBytes(&task.packageTextureBytes)
                                      : textureFromImage(&task.image);
        if (!texture) {
            task.success = false;
            return;
        }
        textureCache()->addTexture(texture, task.imagePath);
    }
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (task.isPlistTask() && !frames->isSpriteFramesWithFileLoaded(task.plist)) {
        frames->addSpriteFramesAsync(task.dictionary, texture, task.plist);
    }
}

void ResAsyncLoader::finishTask(ResAsyncStruct& task) {
    {
        std::lock_guard<std::mutex> lock(_queues->taskMutex);
        task.loading = false;
    }
    finishTasks(task.isPlistTask(), task.key(), task.success, &task);
    // Image tasks waiting for a sheet's texture need not wait for a load of
    // their own. Only a texture that exists answers them: a sheet that
    // failed says nothing of its image, and their own load will.
    if (task.isPlistTask() && task.success) {
        finishTasks(false, task.imagePath, true, nullptr);
    }
    bool answered = false;
    {
        std::lock_guard<std::mutex> lock(_queues->taskMutex);
        answered = task.released;
        if (!answered) {
            task.released = true;
            _queues->removeFromItsList(&task);
        }
    }
    // Not at the head of its list: nobody answered it, so it answers for itself.
    if (!answered) {
        notify(task, task.success, task.key());
        task.releaseRefs();
    }
}

void ResAsyncLoader::finishTasks(bool plistMap, std::string key, bool success, const ResAsyncStruct* headedBy) {
    std::vector<ResAsyncStruct*> answered;
    {
        std::lock_guard<std::mutex> lock(_queues->taskMutex);
        Queues::WaitMap& waits = plistMap ? _queues->plistWaits : _queues->imageWaits;
        auto found = waits.find(key);
        if (found == waits.end() || (headedBy && found->second.front() != headedBy)) {
            return;
        }
        for (ResAsyncStruct* task : found->second) {
            if (!task->released) {
                task->released = true;
                answered.push_back(task);
            }
        }
        waits.erase(found);
    }
    for (ResAsyncStruct* task : answered) {
        notify(*task, success, key);
        task->releaseRefs();
    }
}

// ---- Answers ----

void ResAsyncLoader::notify(ResAsyncStruct& task, bool success, const std::string& name) {
    if (task.scriptTask) {
        notifyScriptCallback(task, success, name);
    } else {
        notifyNativeCallback(task, success, name);
    }
}

void ResAsyncLoader::notifyScriptCallback(ResAsyncStruct& task, bool success, const std::string& name) {
    if (task.scriptCallback) {
        task.scriptCallback->invoke({LuaValue::fromBool(success), LuaValue::fromStdString(name)});
    }
}

void ResAsyncLoader::notifyNativeCallback(ResAsyncStruct& task, bool success, const std::string& name) {
    if (task.nativeCallback) {
        task.nativeCallback(success, name);
    }
}

// ---- Scheduling ----

void ResAsyncLoader::scheduleCallback() {
    Scheduler* current = Director::getInstance()->getScheduler();
    if (_callbackScheduler == current && current->isScheduled(kCallbackKey, this)) {
        return;
    }
    unscheduleCallback();
    current->schedule([this](float dt) { loadCallback(dt); }, this, 0.0f, false, kCallbackKey);
    current->retain();
    _callbackScheduler = current;
}

void ResAsyncLoader::unscheduleCallback() {
    if (!_callbackScheduler) {
        return;
    }
    _callbackScheduler->unschedule(kCallbackKey, this);
    DUROZ_SAFE_RELEASE_NULL(_callbackScheduler);
}

}  // namespace brinmar
}  // namespace duroz2d

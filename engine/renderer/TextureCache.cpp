#include "engine/renderer/TextureCache.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/MainScheduler.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Texture2DPkgReader.h"

namespace duroz2d {

namespace {

std::string g_etc1AlphaFileSuffix = "@alpha";

}  // namespace

// What the cache's asynchronous loads share with its worker thread and with
// the functions queued for the main thread, which may outlive the cache:
// those check `cache`, which the cache clears when it goes.
struct TextureCache::AsyncLoads {
    struct Request {
        unsigned int id;
        std::string fullPath;
    };
    struct Binding {
        std::string callbackKey;
        std::function<void(Texture2D*)> callback;
    };

    // Guarded by mutex: the worker's queue, its stop flag and the scheduler
    // that answers reach the main thread through (retained; the main
    // scheduler of the moment, followed on every load).
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    bool quit = false;
    Scheduler* scheduler = nullptr;

    // Main thread only.
    TextureCache* cache = nullptr;
    std::thread worker;
    unsigned int nextId = 1;
    std::unordered_map<unsigned int, Binding> bindings;

    static void run(std::shared_ptr<AsyncLoads> self) {
        for (;;) {
            Request request;
            {
                std::unique_lock<std::mutex> lock(self->mutex);
                self->wake.wait(lock, [&] { return self->quit || !self->queue.empty(); });
                if (self->quit) {
                    return;
                }
                request = std::move(self->queue.front());
                self->queue.pop_front();
            }
            self->decode(self, request);
        }
    }

    // Package textures are made on the main thread (the reader makes GL
    // calls), so their bytes travel as they are; other files are decoded here.
    void decode(const std::shared_ptr<AsyncLoads>& self, const Request& request) {
        FileUtils* files = FileUtils::getInstance();
        Data bytes = files->getDataFromFile(request.fullPath);
        Image* image = nullptr;
        if (!bytes.isNull() && !files->isPackageFilePath(request.fullPath)) {
            image = new Image();
            if (!image->initWithImageData(bytes.getBytes(), bytes.getSize())) {
                image->release();
                image = nullptr;
            }
            bytes.clear();
        }
        // Released also when the queued function is dropped unrun.
        std::shared_ptr<Image> decoded(image, [](Image* held) { DUROZ_SAFE_RELEASE(held); });
        std::lock_guard<std::mutex> lock(mutex);
        scheduler->performFunctionInDurozThread([self, request, decoded, bytes] {
            if (self->cache) {
                self->cache->finishAsyncLoad(request.id, request.fullPath, decoded.get(), bytes);
            }
        });
    }

    // Queues the load, starting the worker when it is not running.
    void enqueue(const std::shared_ptr<AsyncLoads>& self, Request request) {
        Scheduler* current = getMainScheduler();
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (current != scheduler) {
                current->retain();
                DUROZ_SAFE_RELEASE(scheduler);
                scheduler = current;
            }
            quit = false;
            queue.push_back(std::move(request));
        }
        if (!worker.joinable()) {
            worker = std::thread(&AsyncLoads::run, self);
        }
        wake.notify_one();
    }

    void stop() {
        if (!worker.joinable()) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
            for (const Request& request : queue) {
                bindings.erase(request.id);
            }
            queue.clear();
        }
        wake.notify_all();
        worker.join();
        std::lock_guard<std::mutex> lock(mutex);
        DUROZ_SAFE_RELEASE_NULL(scheduler);
    }
};

TextureCache::TextureCache() : _async(std::make_shared<AsyncLoads>()) { _async->cache = this; }

TextureCache::~TextureCache() {
    waitForQuit();
    _async->cache = nullptr;
    removeAllTextures();
}

void TextureCache::setETC1AlphaFileSuffix(const std::string& suffix) { g_etc1AlphaFileSuffix = suffix; }

std::string TextureCache::getETC1AlphaFileSuffix() { return g_etc1AlphaFileSuffix; }

std::string TextureCache::getDescription() const {
    char text[64];
    std::snprintf(text, sizeof(text), "<TextureCache | Number of textures = %zu>", _textures.size());
    return text;
}

std::string TextureCache::fullPathOf(const std::string& path) {
    if (path.empty()) {
        return "";
    }
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    return !fullPath.empty() && files->isFileExist(fullPath) ? fullPath : "";
}

Texture2D* TextureCache::textureFromImage(Image* image) const {
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    return texture;
}

Texture2D* TextureCache::textureFromPackageBytes(const Data& bytes) const {
    if (!_pkgReader) {
        log("TextureCache: no package texture reader is installed");
        return nullptr;
    }
    if (bytes.getSize() > INT32_MAX) {
        log("TextureCache: a package texture of %zd bytes is too large", bytes.getSize());
        return nullptr;
    }
    return _pkgReader->readTexture(bytes.getBytes(), static_cast<int32_t>(bytes.getSize()));
}

Texture2D* TextureCache::textureFromFile(const std::string& fullPath) const {
    FileUtils* files = FileUtils::getInstance();
    if (files->isPackageFilePath(fullPath)) {
        Data bytes = files->getDataFromFile(fullPath);
        return bytes.isNull() ? nullptr : textureFromPackageBytes(bytes);
    }
    auto* image = new Image();
    Texture2D* texture = image->initWithImageFile(fullPath) ? textureFromImage(image) : nullptr;
    image->release();
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string fullPath = fullPathOf(path);
    if (fullPath.empty()) {
        log("TextureCache: no image file \"%s\"", path.c_str());
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(fullPath)) {
        return cached;
    }
    Texture2D* texture = textureFromFile(fullPath);
    if (!texture) {
        log("TextureCache: \"%s\" makes no texture", fullPath.c_str());
        return nullptr;
    }
    addTexture(texture, fullPath);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (Texture2D* cached = getTextureForKey(key)) {
        return cached;
    }
    Texture2D* texture = textureFromImage(image);
    if (texture) {
        addTexture(texture, key);
    }
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    addImageAsync(path, callback, path);
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback,
                                 const std::string& callbackKey) {
    std::string fullPath = fullPathOf(path);
    Texture2D* cached = fullPath.empty() ? nullptr : getTextureForKey(fullPath);
    if (fullPath.empty() || cached) {
        if (fullPath.empty()) {
            log("TextureCache: no image file \"%s\" to load", path.c_str());
        }
        if (callback) {
            callback(cached);
        }
        return;
    }
    unsigned int id = _async->nextId++;
    _async->bindings[id] = {callbackKey, callback};
    _async->enqueue(_async, {id, fullPath});
}

void TextureCache::finishAsyncLoad(unsigned int loadId, const std::string& fullPath, Image* image,
                                   const Data& packageBytes) {
    Texture2D* texture = getTextureForKey(fullPath);
    if (!texture) {
        if (image) {
            texture = textureFromImage(image);
        } else if (!packageBytes.isNull()) {
            texture = textureFromPackageBytes(packageBytes);
        }
        if (texture) {
            addTexture(texture, fullPath);
        } else {
            log("TextureCache: \"%s\" makes no texture", fullPath.c_str());
        }
    }
    auto bound = _async->bindings.find(loadId);
    if (bound == _async->bindings.end()) {
        return;
    }
    std::function<void(Texture2D*)> callback = std::move(bound->second.callback);
    _async->bindings.erase(bound);
    if (callback) {
        callback(texture);
    }
}

void TextureCache::unbindImageAsync(const std::string& callbackKey) {
    for (auto it = _async->bindings.begin(); it != _async->bindings.end(); ++it) {
        if (it->second.callbackKey == callbackKey) {
            it->second.callback = nullptr;
        }
    }
}

void TextureCache::unbindAllImageAsync() {
    for (auto& entry : _async->bindings) {
        entry.second.callback = nullptr;
    }
}

void TextureCache::waitForQuit() { _async->stop(); }

bool TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) {
        return false;
    }
    Texture2D*& slot = _textures[key];
    if (slot) {
        // The same texture handed over again brings a second reference.
        slot->release();
    }
    slot = texture;
    return true;
}

std::unordered_map<std::string, Texture2D*>::const_iterator TextureCache::findKey(const std::string& key) const {
    auto found = _textures.find(key);
    if (found == _textures.end() && !key.empty()) {
        FileUtils* files = FileUtils::getInstance();
        // A miss here is an ordinary answer, not a missing file to report:
        // the existence test resolves without a log line.
        std::string fullPath = files->isFileExist(key) ? files->fullPathForFilename(key) : "";
        if (!fullPath.empty() && fullPath != key) {
            found = _textures.find(fullPath);
        }
    }
    return found;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = findKey(key);
    return found == _textures.end() ? nullptr : found->second;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& entry : _textures) {
        if (texture && entry.second == texture) {
            return entry.first;
        }
    }
    return "";
}

bool TextureCache::reloadTexture(const std::string& fileName) {
    std::string fullPath = fullPathOf(fileName);
    if (fullPath.empty()) {
        log("TextureCache: no image file \"%s\" to reload", fileName.c_str());
        return false;
    }
    Texture2D* texture = getTextureForKey(fullPath);
    if (!texture) {
        return addImage(fullPath) != nullptr;
    }
    auto* image = new Image();
    bool reloaded = image->initWithImageFile(fullPath) && texture->initWithImage(image, texture->getPixelFormat());
    image->release();
    if (!reloaded) {
        log("TextureCache: \"%s\" could not be reloaded; the texture keeps its pixels", fullPath.c_str());
    }
    return reloaded;
}

void TextureCache::renameTextureWithKey(const std::string& oldKey, const std::string& newKey) {
    auto found = findKey(oldKey);
    if (found == _textures.end()) {
        return;
    }
    std::string fullPath = fullPathOf(newKey);
    auto* image = new Image();
    if (!fullPath.empty() && image->initWithImageFile(fullPath)) {
        Texture2D* texture = found->second;
        _textures.erase(found);
        texture->initWithImage(image);
        addTexture(texture, fullPath);
    } else {
        log("TextureCache: \"%s\" makes no image; \"%s\" keeps its texture", newKey.c_str(), oldKey.c_str());
    }
    image->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) {
        return;
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it = _textures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = findKey(key);
    if (found == _textures.end()) {
        return;
    }
    Texture2D* texture = found->second;
    _textures.erase(found);
    texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        Texture2D* texture = it->second;
        if (texture->getReferenceCount() == 1) {
            it = _textures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& entry : textures) {
        entry.second->release();
    }
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    size_t totalBytes = 0;
    char line[512];
    for (const auto& entry : _textures) {
        const Texture2D* texture = entry.second;
        size_t bytes = static_cast<size_t>(texture->getPixelsWide()) * static_cast<size_t>(texture->getPixelsHigh()) *
                       texture->getBitsPerPixelForFormat() / 8;
        totalBytes += bytes;
        std::snprintf(line, sizeof(line), "\"%s\" rc=%u id=%u %d x %d @ %u bpp => %zu KB\n", entry.first.c_str(),
                      texture->getReferenceCount(), texture->getName(), texture->getPixelsWide(),
                      texture->getPixelsHigh(), texture->getBitsPerPixelForFormat(), bytes / 1024);
        info += line;
    }
    std::snprintf(line, sizeof(line), "TextureCache: %zu textures, for %zu KB (%.2f MB)\n", _textures.size(),
                  totalBytes / 1024, static_cast<double>(totalBytes) / (1024.0 * 1024.0));
    return info + line;
}

}  // namespace duroz2d

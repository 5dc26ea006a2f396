#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace duroz2d {

class Data;
class Image;
class Texture2D;
class Texture2DPkgReader;

// Textures by key (the full path of their image for textures loaded by
// path), and the reader that makes textures out of package bytes. The
// director owns the shared one. Main thread only, except that asynchronous
// loads decode on a worker thread of the cache's own and answer on the main
// thread through the main scheduler.
class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;

    // The suffix of the file holding an ETC1 texture's alpha; kept for
    // scripts, as this engine decodes no ETC1.
    static void setETC1AlphaFileSuffix(const std::string& suffix);
    static std::string getETC1AlphaFileSuffix();

    std::string getDescription() const;

    // The texture of the image file, loaded on the first call and kept
    // under the file's full path. A package path is read by the package
    // reader. Null, with a logged line, when the file is missing or its
    // bytes make no texture. The cache keeps the texture's reference.
    Texture2D* addImage(const std::string& path);
    // The texture of the image under the key: the one already cached there,
    // else a new one. Null for a null or empty image.
    Texture2D* addImage(Image* image, const std::string& key);

    // Loads the image file on the worker thread; the callback runs on the
    // main thread at the end of a frame with the texture, or null when the
    // file makes none. A texture already cached, or a file that is not
    // there, is answered at once. The callback key (the path when empty)
    // is what unbindImageAsync names.
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback,
                       const std::string& callbackKey);
    // The loads still go on and their textures are cached; only the
    // callbacks are not called.
    virtual void unbindImageAsync(const std::string& callbackKey);
    virtual void unbindAllImageAsync();
    // Stops the worker once its current image is decoded; loads not yet
    // started are dropped without a call. Later loads start it again.
    void waitForQuit();

    // The cache takes over the caller's reference to the texture. A texture
    // already under the key is released and replaced; null is refused.
    bool addTexture(Texture2D* texture, const std::string& key);
    // The key as given, else as the full path of a file name.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key the texture is cached under; "" when it is not cached.
    std::string getTextureFilePath(Texture2D* texture) const;
    // Decodes the image file again into the texture under its path (loading
    // it when it is not cached). False when the file makes no image.
    bool reloadTexture(const std::string& fileName);
    // The texture under oldKey takes the pixels of the image file newKey and
    // moves to newKey's full path; nothing changes when that file makes no
    // image.
    void renameTextureWithKey(const std::string& oldKey, const std::string& newKey);

    // Every key the texture is cached under.
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    // One line per texture and a total of their sizes.
    std::string getCachedTextureInfo() const;

    // Not owned; the installer puts null back before it deletes the reader.
    void setPkgReader(Texture2DPkgReader* reader) { _pkgReader = reader; }
    Texture2DPkgReader* getPkgReader() const { return _pkgReader; }

private:
    struct AsyncLoads;

    // The key a file name is cached under: its full path, or "" when the
    // file is not found.
    static std::string fullPathOf(const std::string& path);
    std::unordered_map<std::string, Texture2D*>::const_iterator findKey(const std::string& key) const;
    Texture2D* textureFromFile(const std::string& fullPath) const;
    Texture2D* textureFromImage(Image* image) const;
    Texture2D* textureFromPackageBytes(const Data& bytes) const;
    // Caches what the worker decoded (unless a texture came first), then
    // calls the load's callback when it is still bound.
    void finishAsyncLoad(unsigned int loadId, const std::string& fullPath, Image* image, const Data& packageBytes);

    std::unordered_map<std::string, Texture2D*> _textures;
    Texture2DPkgReader* _pkgReader = nullptr;
    std::shared_ptr<AsyncLoads> _async;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::TextureCache);

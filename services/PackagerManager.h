#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace duroz2d {
namespace brinmar {

class Packager;
class PackageTextureReader;

// Mounts resource packages into the engine's file lookup: the engine asks
// it whether a path names a package entry ("ui.pkg/a.png"), where a plain
// file name lies among the loaded packages, and for an entry's bytes. It
// also installs the package texture reader in the director's texture cache,
// and unpacks zip archives into the writable path, which it puts first
// among the search paths.
//
// The engine asks from the main thread and from the resource loader's
// worker, so the package list is read as a snapshot under a lock and
// changed only under it: a package unloaded while the worker reads from it
// is closed once that read is done.
class PackagerManager final : public FilePackager {
public:
    // The name buffer of zip entries; a longer name fails the unpacking
    // rather than being cut.
    static constexpr size_t kZipNameBufferSize = 512;

    PackagerManager();
    // Takes itself out of the file lookup first, which waits for the reads
    // already running on the loader's worker, so none outlives the manager.
    ~PackagerManager();
    PackagerManager(const PackagerManager&) = delete;
    PackagerManager& operator=(const PackagerManager&) = delete;

    // "<name>.pkg/<entry>": the first '.' begins the extension "pkg" and the
    // first '/' follows it.
    bool isPackagePath(const std::string& path) override;
    // The most recently loaded package that holds the name, or
    // "PersonEffect/" or "PersonEffect/res/" followed by it, gives
    // "<package>/<entry>"; "" when none does.
    std::string findPackagePath(const std::string& fileName) override;
    bool readPackageData(const std::string& packagePath, ResizableBuffer* buffer) override;

    // Loading a name again replaces the earlier load; false (and the name no
    // longer loaded) when the package does not open.
    bool loadPackage(const char* name);
    bool unloadPackage(const char* name);
    void unloadAllPackage();

    // Every entry of the archive into the writable path; false at the first
    // entry that cannot be unpacked, with a logged line. Entries stay inside
    // the writable path: absolute names, ".." components, names longer than
    // the name buffer and paths through links that lead out fail the
    // unpacking. Folders missing before a file are made.
    bool unpackZipFile(const char* zipFile);

    void setTextureAutoScaleLevel(uint8_t level);
    PackageTextureReader* getTextureReader() const { return _textureReader; }

private:
    using PackageList = std::vector<std::shared_ptr<Packager>>;

    PackageList snapshot() const;
    // Takes the package of that name out of the list; null when none is loaded.
    std::shared_ptr<Packager> takePackage(const std::string& name);

    PackageList _packages;  // most recently loaded first
    mutable std::mutex _packagesMutex;
    PackageTextureReader* _textureReader;
};

}  // namespace brinmar
}  // namespace duroz2d

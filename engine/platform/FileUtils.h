#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Value.h"

namespace duroz2d {

// The resource-package hook. A packager mounts package files into the
// file lookup; FileUtils asks it, from the main thread and from the
// resource loader's worker thread alike, so every operation must be safe
// to call concurrently.
//
// The three operations keep this slot order. The interface has no virtual
// destructor: FileUtils never owns or deletes the packager, whoever installs
// it does, and the protected destructor keeps anyone from deleting one
// through this base.
class FilePackager {
public:
    // Whether the path has the form of a package entry ("ui.pkg/a.png").
    virtual bool isPackagePath(const std::string& path) = 0;
    // The package path under which a plain file name lies among the loaded
    // packages, or "" when none holds it. Which package wins when several
    // do is the packager's business.
    virtual std::string findPackagePath(const std::string& fileName) = 0;
    // Reads one package entry whole into the buffer; false when it cannot.
    virtual bool readPackageData(const std::string& packagePath, ResizableBuffer* buffer) = 0;

protected:
    ~FilePackager() = default;
};

// The engine's file utilities: search paths, full-path resolution with a
// cache, whole-file reads, plists and the writable path.
//
// Resolution of a file name (fullPathForFilename):
//  1. An absolute name ("/...") is returned as it is when the file exists,
//     else the result is "".
//  2. The cache of earlier hits answers next; it holds only hits and is
//     cleared by purgeCachedEntries and by every change of the search
//     paths, resolution orders or the default resource root. A file that
//     appears later in an earlier search path is therefore not seen while
//     the cached hit stands.
//  3. Every search path in order, and within each every resolution order
//     in order: search path + directory part of the name + resolution
//     order + file part. The first regular file that exists wins.
//  4. With a packager installed: a name of package form is a package path
//     already and is returned as it is; any other name is offered to the
//     packager's findPackagePath, whose package path is the result (and is
//     cached like a file on disk).
//  5. Nothing found: "", and a logged line unless popup notification is off
//     or the caller only asked isFileExist.
//
// Stored search paths are absolute (a relative one is taken against the
// default resource root, and taken again when the root moves) and end with
// "/". A new FileUtils searches the root alone: its one search path is the
// relative "", which follows the root. setSearchPaths replaces the list
// whole, so callers that edit it read it, change the copy and set it back.
//
// Package paths in the other operations: isFileExist of a package path is
// the packager's form test (the packager interface has no separate
// existence query; a plain name found by findPackagePath exists too);
// whole-file reads of a package path, given or resolved, read through
// readPackageData; isPackageFilePath asks the form test.
//
// Thread safety: resolution and the whole-file reads may run on the
// resource loader's worker thread while the main thread reads files too.
// Changing the search paths, the root, the writable path or the packager
// happens on the main thread while no worker reads files.
class FileUtils {
public:
    // How a whole-file read ended.
    enum class Status {
        OK = 0,
        NotExists,
        OpenFailed,
        ReadFailed,
        NotInitialized,
        TooLarge,
        ObtainSizeFailed,
    };

    // Larger files are refused rather than read into memory.
    static constexpr int64_t kMaxFileSize = int64_t(1) << 30;
    // Containers nested deeper than this make a plist unreadable (and
    // unwritable), so a hostile file cannot exhaust the stack.
    static constexpr int kMaxPlistDepth = 64;

    static FileUtils* getInstance();
    static void destroyInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Search paths.
    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const;
    void setSearchResolutionsOrder(const std::vector<std::string>& orders);
    void addSearchResolutionsOrder(const std::string& order, bool front = false);
    const std::vector<std::string>& getSearchResolutionsOrder() const;
    // The root against which relative search paths are taken; "" leaves
    // them relative to the working directory.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const;
    // Names looked up before resolution: a name found as a key is resolved
    // as the string under it instead.
    void setFilenameLookupDictionary(const ValueMap& dictionary);
    void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    std::string getNewFilename(const std::string& filename) const;

    std::string fullPathForFilename(const std::string& filename) const;
    // The directory of relativeFile (up to its last "/") followed by
    // filename; an absolute filename is returned as it is.
    std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;
    void purgeCachedEntries();

    // Whether a miss of fullPathForFilename is logged.
    void setPopupNotify(bool notify);
    bool isPopupNotify() const;

    // Package hook; the packager stays owned by the caller, who installs
    // nullptr before destroying it. Returns once no call into the packager
    // it replaces is still running on another thread, so the caller may
    // destroy that one at once.
    void setNormalPackager(FilePackager* packager);
    FilePackager* getNormalPackager() const;
    bool isPackageFilePath(const std::string& path) const;

    // The writable path; by default a per-user data directory
    // ($XDG_DATA_HOME or ~/.local/share, then "duroz-simulator/"), created
    // when first asked for. A path set here is kept exactly as given.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& writablePath);

    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;
    // Creates the directory and every missing one above it.
    bool createDirectory(const std::string& path);
    bool removeFile(const std::string& path);
    // Removes the directory and everything below it.
    bool removeDirectory(const std::string& path);
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);
    bool renameFile(const std::string& directory, const std::string& oldName, const std::string& newName);
    // The size in bytes of the resolved file, -1 when there is none.
    long getFileSize(const std::string& filename) const;
    // The extension from the last "." of the file part, lower-cased (".png").
    std::string getFileExtension(const std::string& filePath) const;
    // The name to hand to the standard file functions: paths are already
    // in the system's form here.
    std::string getSuitableFOpen(const std::string& filename) const;

    // Whole-file reads through resolution. A failure gives an empty result
    // and logs one line.
    Data getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    Status getContents(const std::string& filename, ResizableBuffer* buffer) const;

    bool writeStringToFile(const std::string& text, const std::string& fullPath);
    bool writeDataToFile(const Data& data, const std::string& fullPath);

    // XML plists. Unreadable or malformed input gives an empty container
    // and a logged line.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, int size) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath);
    bool writeValueVectorToFile(const ValueVector& array, const std::string& fullPath);
    bool writeToFile(const ValueMap& dict, const std::string& fullPath);

private:
    FileUtils();
    ~FileUtils() = default;

    std::string normalizedSearchPath(const std::string& path) const;
    void rebuildSearchPaths();
    // fullPathForFilename without the miss message.
    std::string resolve(const std::string& filename) const;
    std::string searchDisk(const std::string& filename) const;
    Status readContents(const std::string& filename, ResizableBuffer* buffer) const;
    bool readText(const std::string& filename, std::string& text) const;
    bool writeBytes(const void* bytes, size_t size, const std::string& fullPath);
    template <typename Container>
    Container readPlist(const std::string& filename, const char* kind) const;
    template <typename Container>
    bool writePlist(const Container& top, const std::string& fullPath);

    std::vector<std::string> _originalSearchPaths;
    std::vector<std::string> _searchPathArray;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::string _defaultResRootPath;
    std::string _writablePath;
    ValueMap _filenameLookupDict;
    bool _popupNotify = true;
    std::atomic<FilePackager*> _packager{nullptr};

    // One call into the installed packager: while it lives, a replaced
    // packager is not destroyed. Calls may nest (a package read reads its
    // entry file through FileUtils), so uses are counted, not locked.
    class PackagerUse {
    public:
        explicit PackagerUse(const FileUtils& files);
        ~PackagerUse();
        PackagerUse(const PackagerUse&) = delete;
        PackagerUse& operator=(const PackagerUse&) = delete;
        FilePackager* get() const { return _packager; }

    private:
        const FileUtils& _files;
        FilePackager* _packager;
    };
    mutable std::mutex _packagerUseMutex;
    mutable std::condition_variable _packagerIdle;
    mutable std::unordered_map<FilePackager*, int> _packagerUses;

    // Hits only; guarded because the resource loader resolves from its
    // worker thread. The generation lets a lookup that raced a purge drop
    // its now stale result instead of caching it.
    mutable std::mutex _cacheMutex;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    mutable uint64_t _cacheGeneration = 0;
};

}  // namespace duroz2d

#include "services/PackagerManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ZipUtils.h"
#include "engine/renderer/TextureCache.h"
#include "services/PackageTextureReader.h"
#include "services/Packager.h"
#include "services/ResAsyncLoader.h"

namespace duroz2d {
namespace brinmar {

namespace fs = std::filesystem;

namespace {

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

TextureCache* textureCache() { return Director::getInstance()->getTextureCache(); }

// Places under the package where a plain file name may lie, in the order they are tried.
const char* const kEntryFolders[] = {"", "PersonEffect/", "PersonEffect/res/"};

// Whether a zip entry name, taken below the root, stays below it as text:
// not absolute and without a ".." component.
bool staysBelowRoot(const std::string& name) {
    if (name.empty() || name[0] == '/') {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Whether the path, with the links that already exist along it followed,
// lies inside the root.
bool resolvesInside(const std::string& path, const fs::path& root) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    auto mismatch = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return mismatch.first == root.end();
}

// One archive open for unpacking; closes what is open on every way out.
class ZipUnpacker {
public:
    ZipUnpacker(const std::string& archive, const std::string& root) : _archive(archive), _root(root) {}

    ~ZipUnpacker() {
        closeDestination();
        if (_entryOpen) {
            duroz2d::unzCloseCurrentFile(_zip);
        }
        if (_zip) {
            duroz2d::unzClose(_zip);
        }
    }

    bool run() {
        _zip = duroz2d::unzOpen(_archive.c_str());
        if (!_zip) {
            log("can not open downloaded zip file %s", _archive.c_str());
            return false;
        }
        unz_global_info info;
        if (duroz2d::unzGetGlobalInfo(_zip, &info) != UNZ_OK) {
            log("can not read file global info of %s", _archive.c_str());
            return false;
        }
        std::error_code ec;
        _canonicalRoot = fs::weakly_canonical(_root, ec);
        if (!_canonicalRoot.has_filename()) {
            _canonicalRoot = _canonicalRoot.parent_path();  // no trailing empty element
        }
        for (uLong i = 0; i < info.number_entry; ++i) {
            if (!unpackCurrent()) {
                return false;
            }
            if (i + 1 < info.number_entry && duroz2d::unzGoToNextFile(_zip) != UNZ_OK) {
                log("can not read next file");
                return false;
            }
        }
        return true;
    }

private:
    bool unpackCurrent() {
        unz_file_info info;
        char name[PackagerManager::kZipNameBufferSize];
        if (duroz2d::unzGetCurrentFileInfo(_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return false;
        }
        if (info.size_filename >= sizeof name) {
            log("can not unpack zip entry: its name of %lu bytes is longer than %zu", info.size_filename,
                sizeof name - 1);
            return false;
        }
        std::string entry(name, info.size_filename);
        if (entry.find('\0') != std::string::npos || !staysBelowRoot(entry)) {
            log("can not unpack zip entry %s: it would leave the writable path", entry.c_str());
            return false;
        }
        std::string destination = _root + entry;
        if (!resolvesInside(destination, _canonicalRoot)) {
            log("can not unpack zip entry %s: a link leads it out of the writable path", entry.c_str());
            return false;
        }
        if (entry.back() == '/') {
            return makeDirectory(destination);
        }
        // Folders come only from the archive's own directory entries, so a
        // file listed before (or without) its folder cannot be created.
        return copyEntry(entry, destination);
    }

    bool makeDirectory(const std::string& path) {
        if (!FileUtils::getInstance()->createDirectory(path)) {
            log("can not create directory %s", path.c_str());
            return false;
        }
        return true;
    }

    bool copyEntry(const std::string& entry, const std::string& destination) {
        if (duroz2d::unzOpenCurrentFile(_zip) != UNZ_OK) {
            log("can not open file %s", entry.c_str());
            return false;
        }
        _entryOpen = true;
        _destination = std::fopen(destination.c_str(), "wb");
        if (!_destination) {
            log("can not open destination file %s", destination.c_str());
            return false;
        }
        char buffer[8192];
        for (;;) {
            int read = duroz2d::unzReadCurrentFile(_zip, buffer, sizeof buffer);
            if (read < 0) {
                log("can not read zip file %s, error code is %d", entry.c_str(), read);
                return false;
            }
            if (read == 0) {
                break;
            }
            if (std::fwrite(buffer, 1, static_cast<size_t>(read), _destination) != static_cast<size_t>(read)) {
                log("can not write destination file %s", destination.c_str());
                return false;
            }
        }
        if (!closeDestination()) {
            log("can not write destination file %s", destination.c_str());
            return false;
        }
        _entryOpen = false;
        duroz2d::unzCloseCurrentFile(_zip);
        return true;
    }

    bool closeDestination() {
        if (!_destination) {
            return true;
        }
        bool closed = std::fclose(_destination) == 0;
        _destination = nullptr;
        return closed;
    }

    std::string _archive;
    std::string _root;
    fs::path _canonicalRoot;
    unzFile _zip = nullptr;
    bool _entryOpen = false;
    std::FILE* _destination = nullptr;
};

}  // namespace

PackagerManager::PackagerManager() : _textureReader(nullptr) {
    FileUtils* files = FileUtils::getInstance();
    const std::string writable = withTrailingSlash(files->getWritablePath());
    std::vector<std::string> paths = files->getSearchPaths();
    if (paths.empty() || paths.front() != writable) {
        auto later = std::find(paths.begin(), paths.end(), writable);
        if (later != paths.end()) {
            paths.erase(later);
        }
        paths.insert(paths.begin(), writable);
        files->setSearchPaths(paths);
    }
    files->setNormalPackager(this);
    _textureReader = new PackageTextureReader();
    textureCache()->setPkgReader(_textureReader);
}

PackagerManager::~PackagerManager() {
    // Only what is still this manager's: a manager made since has installed its own.
    if (FileUtils::getInstance()->getNormalPackager() == this) {
        FileUtils::getInstance()->setNormalPackager(nullptr);
    }
    // Also when another manager took over since: the loader's worker may
    // have picked this one up before, and be reading through it still.
    ResAsyncLoader::waitForFileReads();
    unloadAllPackage();
    if (textureCache()->getPkgReader() == _textureReader) {
        textureCache()->setPkgReader(nullptr);
    }
    delete _textureReader;
}

bool PackagerManager::isPackagePath(const std::string& path) {
    size_t dot = path.find('.');
    size_t slash = path.find('/');
    if (dot == std::string::npos || slash == std::string::npos) {
        return false;
    }
    return slash == dot + 4 && path.compare(dot + 1, 3, "pkg") == 0;
}

PackagerManager::PackageList PackagerManager::snapshot() const {
    std::lock_guard<std::mutex> lock(_packagesMutex);
    return _packages;
}

std::string PackagerManager::findPackagePath(const std::string& fileName) {
    for (const auto& package : snapshot()) {
        for (const char* folder : kEntryFolders) {
            std::string candidate = folder + fileName;
            if (package->hasFile(candidate)) {
                return package->getName() + "/" + candidate;
            }
        }
    }
    return std::string();
}

bool PackagerManager::readPackageData(const std::string& packagePath, ResizableBuffer* buffer) {
    size_t slash = packagePath.find('/');
    std::string packageName = packagePath.substr(0, slash);
    std::string entry = slash == std::string::npos ? std::string() : packagePath.substr(slash + 1);
    for (const auto& package : snapshot()) {
        if (package->getName() == packageName) {
            return package->readFile(entry, buffer);
        }
    }
    return false;
}

std::shared_ptr<Packager> PackagerManager::takePackage(const std::string& name) {
    std::lock_guard<std::mutex> lock(_packagesMutex);
    auto found = std::find_if(_packages.begin(), _packages.end(),
                              [&](const std::shared_ptr<Packager>& p) { return p->getName() == name; });
    if (found == _packages.end()) {
        return nullptr;
    }
    std::shared_ptr<Packager> taken = *found;
    _packages.erase(found);
    return taken;
}

bool PackagerManager::loadPackage(const char* name) {
    const std::string packageName = name ? name : "";
    unloadPackage(packageName.c_str());
    // Opened outside the lock: finding the package file may ask this
    // manager's own lookup.
    auto package = std::make_shared<Packager>(packageName.c_str());
    if (!package->isOpen()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(_packagesMutex);
    _packages.insert(_packages.begin(), std::move(package));
    return true;
}

bool PackagerManager::unloadPackage(const char* name) {
    if (!takePackage(name ? name : "")) {
        return false;
    }
    FileUtils::getInstance()->purgeCachedEntries();
    return true;
}

void PackagerManager::unloadAllPackage() {
    PackageList gone;
    {
        std::lock_guard<std::mutex> lock(_packagesMutex);
        gone.swap(_packages);
    }
    gone.clear();
    FileUtils::getInstance()->purgeCachedEntries();
}

bool PackagerManager::unpackZipFile(const char* zipFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string archive = files->fullPathForFilename(zipFile ? zipFile : "");
    return ZipUnpacker(archive, withTrailingSlash(files->getWritablePath())).run();
}

void PackagerManager::setTextureAutoScaleLevel(uint8_t level) { _textureReader->setAutoScaleLevel(level); }

}  // namespace brinmar
}  // namespace duroz2d

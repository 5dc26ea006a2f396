#include "engine/platform/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/Plist.h"

namespace duroz2d {

namespace fs = std::filesystem;

namespace {

FileUtils* s_sharedFileUtils = nullptr;

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string currentDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string() : withTrailingSlash(cwd.string());
}

// $XDG_DATA_HOME, else the home directory's .local/share, else /tmp.
std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : nullptr;
        }
        base = home && home[0] == '/' ? std::string(home) + "/.local/share" : "/tmp";
    }
    return withTrailingSlash(base) + "duroz-simulator/";
}

const char* statusText(FileUtils::Status status) {
    switch (status) {
        case FileUtils::Status::OK: return "ok";
        case FileUtils::Status::NotExists: return "no such file";
        case FileUtils::Status::OpenFailed: return "can not open";
        case FileUtils::Status::ReadFailed: return "read failed";
        case FileUtils::Status::NotInitialized: return "no buffer";
        case FileUtils::Status::TooLarge: return "file too large";
        case FileUtils::Status::ObtainSizeFailed: return "size unknown";
    }
    return "unknown";
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new FileUtils();
    }
    return s_sharedFileUtils;
}

void FileUtils::destroyInstance() {
    if (s_sharedFileUtils) {
        forgetPlainObjectInScripts(s_sharedFileUtils, "FileUtils");
    }
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

// A fresh instance searches the default resource root alone: the relative
// search path "" follows the root wherever it is set.
FileUtils::FileUtils()
    : _originalSearchPaths{""}, _searchResolutionsOrderArray{""}, _defaultResRootPath(currentDirectory()) {
    rebuildSearchPaths();
}

// ---- search paths -------------------------------------------------------

std::string FileUtils::normalizedSearchPath(const std::string& path) const {
    return withTrailingSlash(isAbsolutePath(path) ? path : _defaultResRootPath + path);
}

void FileUtils::rebuildSearchPaths() {
    _searchPathArray.clear();
    for (const std::string& path : _originalSearchPaths) {
        _searchPathArray.push_back(normalizedSearchPath(path));
    }
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    _originalSearchPaths = searchPaths;
    rebuildSearchPaths();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    _originalSearchPaths.insert(front ? _originalSearchPaths.begin() : _originalSearchPaths.end(), path);
    rebuildSearchPaths();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return _searchPathArray; }

// The unnamed order "" is always tried, last unless placed elsewhere, so a
// file without a resolution variant is still found.
void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& orders) {
    _searchResolutionsOrderArray.clear();
    for (const std::string& order : orders) {
        _searchResolutionsOrderArray.push_back(withTrailingSlash(order));
    }
    if (std::find(_searchResolutionsOrderArray.begin(), _searchResolutionsOrderArray.end(), "") ==
        _searchResolutionsOrderArray.end()) {
        _searchResolutionsOrderArray.push_back("");
    }
    purgeCachedEntries();
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    auto& orders = _searchResolutionsOrderArray;
    orders.insert(front ? orders.begin() : orders.end(), withTrailingSlash(order));
    purgeCachedEntries();
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const { return _searchResolutionsOrderArray; }

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    _defaultResRootPath = withTrailingSlash(path);
    rebuildSearchPaths();
}

const std::string& FileUtils::getDefaultResourceRootPath() const { return _defaultResRootPath; }

void FileUtils::setFilenameLookupDictionary(const ValueMap& dictionary) {
    _filenameLookupDict = dictionary;
    purgeCachedEntries();
}

// The file's "filenames" dictionary is the lookup.
void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    ValueMap dict = getValueMapFromFile(filename);
    auto it = dict.find("filenames");
    if (it == dict.end() || it->second.getType() != Value::Type::MAP) {
        log("FileUtils: no \"filenames\" dictionary in %s", filename.c_str());
        return;
    }
    setFilenameLookupDictionary(it->second.asValueMap());
}

std::string FileUtils::getNewFilename(const std::string& filename) const {
    auto it = _filenameLookupDict.find(filename);
    if (it == _filenameLookupDict.end() || it->second.getType() != Value::Type::STRING) {
        return filename;
    }
    return it->second.asString();
}

// ---- resolution ---------------------------------------------------------

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string fullPath = resolve(filename);
    if (fullPath.empty() && !filename.empty() && _popupNotify) {
        log("fullPathForFilename: No file found at %s. Possible missing file.", filename.c_str());
    }
    return fullPath;
}

std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) {
        return std::string();
    }
    const std::string name = getNewFilename(filename);
    if (isAbsolutePath(name)) {
        return isRegularFile(name) ? name : std::string();
    }
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        auto it = _fullPathCache.find(name);
        if (it != _fullPathCache.end()) {
            return it->second;
        }
        generation = _cacheGeneration;
    }
    std::string found = searchDisk(name);
    PackagerUse use(*this);
    FilePackager* packager = use.get();
    if (found.empty() && packager) {
        found = packager->isPackagePath(name) ? name : packager->findPackagePath(name);
    }
    if (!found.empty()) {
        std::lock_guard<std::mutex> lock(_cacheMutex);
        if (generation == _cacheGeneration) {
            _fullPathCache.emplace(name, found);
        }
    }
    return found;
}

std::string FileUtils::searchDisk(const std::string& name) const {
    size_t slash = name.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    for (const std::string& searchPath : _searchPathArray) {
        for (const std::string& order : _searchResolutionsOrderArray) {
            std::string candidate = searchPath + directory + order + file;
            if (isRegularFile(candidate)) {
                return candidate;
            }
        }
    }
    return std::string();
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const {
    if (isAbsolutePath(filename)) {
        return filename;
    }
    size_t slash = relativeFile.rfind('/');
    return (slash == std::string::npos ? std::string() : relativeFile.substr(0, slash + 1)) + filename;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_cacheMutex);
    _fullPathCache.clear();
    ++_cacheGeneration;
}

void FileUtils::setPopupNotify(bool notify) { _popupNotify = notify; }

bool FileUtils::isPopupNotify() const { return _popupNotify; }

// ---- packages -----------------------------------------------------------

FileUtils::PackagerUse::PackagerUse(const FileUtils& files) : _files(files) {
    std::lock_guard<std::mutex> lock(files._packagerUseMutex);
    _packager = files._packager.load();
    if (_packager) {
        ++files._packagerUses[_packager];
    }
}

FileUtils::PackagerUse::~PackagerUse() {
    if (!_packager) {
        return;
    }
    std::lock_guard<std::mutex> lock(_files._packagerUseMutex);
    auto found = _files._packagerUses.find(_packager);
    if (--found->second == 0) {
        _files._packagerUses.erase(found);
        _files._packagerIdle.notify_all();
    }
}

void FileUtils::setNormalPackager(FilePackager* packager) {
    {
        std::unique_lock<std::mutex> lock(_packagerUseMutex);
        FilePackager* replaced = _packager.exchange(packager);
        // Calls that began before the exchange finish first; new ones see the new packager.
        if (replaced && replaced != packager) {
            _packagerIdle.wait(lock, [this, replaced] { return _packagerUses.count(replaced) == 0; });
        }
    }
    purgeCachedEntries();
}

FilePackager* FileUtils::getNormalPackager() const { return _packager.load(); }

bool FileUtils::isPackageFilePath(const std::string& path) const {
    PackagerUse use(*this);
    FilePackager* packager = use.get();
    return packager && packager->isPackagePath(path);
}

// ---- files and directories ----------------------------------------------

std::string FileUtils::getWritablePath() const {
    if (!_writablePath.empty()) {
        return _writablePath;
    }
    std::string path = defaultWritablePath();
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        log("FileUtils: can not create the writable path %s: %s", path.c_str(), ec.message().c_str());
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& writablePath) { _writablePath = writablePath; }

bool FileUtils::isFileExist(const std::string& filename) const {
    if (isAbsolutePath(filename)) {
        return isRegularFile(filename);
    }
    return !resolve(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) {
        return false;
    }
    if (isAbsolutePath(dirPath)) {
        return isDirectory(dirPath);
    }
    return std::any_of(_searchPathArray.begin(), _searchPathArray.end(),
                       [&](const std::string& searchPath) { return isDirectory(searchPath + dirPath); });
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        log("FileUtils: can not create directory %s: %s", path.c_str(), ec.message().c_str());
    }
    return isDirectory(path);
}

bool FileUtils::removeFile(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

bool FileUtils::removeDirectory(const std::string& path) {
    if (!isDirectory(path)) {
        return false;
    }
    // Never empty the whole file system because of a path that reduces to "/".
    std::error_code ec;
    if (fs::canonical(path, ec) == fs::path("/")) {
        log("FileUtils: refusing to remove %s", path.c_str());
        return false;
    }
    fs::remove_all(path, ec);
    return !ec;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) {
    if (std::rename(oldFullPath.c_str(), newFullPath.c_str()) != 0) {
        log("FileUtils: can not rename %s to %s: %s", oldFullPath.c_str(), newFullPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& directory, const std::string& oldName, const std::string& newName) {
    std::string base = withTrailingSlash(directory);
    return renameFile(base + oldName, base + newName);
}

long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = resolve(filename);
    struct stat st;
    if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return static_cast<long>(st.st_size);
    }
    std::string bytes;
    ResizableBufferAdapter<std::string> buffer(&bytes);
    PackagerUse use(*this);
    FilePackager* packager = use.get();
    if (!path.empty() && packager && packager->isPackagePath(path) && packager->readPackageData(path, &buffer)) {
        return static_cast<long>(bytes.size());
    }
    return -1;
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    size_t dot = filePath.rfind('.');
    size_t slash = filePath.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string();
    }
    std::string extension = filePath.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string FileUtils::getSuitableFOpen(const std::string& filename) const { return filename; }

// ---- whole-file reads ---------------------------------------------------

FileUtils::Status FileUtils::getContents(const std::string& filename, ResizableBuffer* buffer) const {
    Status status = readContents(filename, buffer);
    if (status != Status::OK) {
        log("FileUtils: can not read \"%s\": %s", filename.c_str(), statusText(status));
    }
    return status;
}

FileUtils::Status FileUtils::readContents(const std::string& filename, ResizableBuffer* buffer) const {
    if (!buffer) {
        return Status::NotInitialized;
    }
    std::string path = resolve(filename);
    if (path.empty()) {
        return Status::NotExists;
    }
    PackagerUse use(*this);
    FilePackager* packager = use.get();
    if (packager && !isRegularFile(path) && packager->isPackagePath(path)) {
        return packager->readPackageData(path, buffer) ? Status::OK : Status::ReadFailed;
    }
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return Status::OpenFailed;
    }
    struct stat st;
    if (::fstat(::fileno(file.get()), &st) != 0 || st.st_size < 0) {
        return Status::ObtainSizeFailed;
    }
    if (st.st_size > kMaxFileSize) {
        return Status::TooLarge;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    buffer->resize(size);
    if (size == 0) {
        return Status::OK;
    }
    if (!buffer->buffer() || std::fread(buffer->buffer(), 1, size, file.get()) != size) {
        buffer->resize(0);
        return Status::ReadFailed;
    }
    return Status::OK;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    Data data;
    ResizableBufferAdapter<Data> buffer(&data);
    if (getContents(filename, &buffer) != Status::OK) {
        data.clear();
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    if (!readText(filename, text)) {
        text.clear();
    }
    return text;
}

bool FileUtils::writeBytes(const void* bytes, size_t size, const std::string& fullPath) {
    FileHandle file(std::fopen(fullPath.c_str(), "wb"));
    bool written = file && (size == 0 || std::fwrite(bytes, 1, size, file.get()) == size);
    // A failed close can lose buffered bytes; it counts as a failed write.
    written = file && std::fclose(file.release()) == 0 && written;
    if (!written) {
        log("FileUtils: can not write %s: %s", fullPath.c_str(), std::strerror(errno));
    }
    return written;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return writeBytes(text.data(), text.size(), fullPath);
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    return writeBytes(data.getBytes(), data.isNull() ? 0 : static_cast<size_t>(data.getSize()), fullPath);
}

// ---- plists -------------------------------------------------------------

template <typename Container>
Container FileUtils::readPlist(const std::string& filename, const char* kind) const {
    Container top;
    std::string xml;
    std::string error;
    if (readText(filename, xml) && !plist::read(xml.data(), xml.size(), kMaxPlistDepth, top, error)) {
        log("FileUtils: %s is not a readable plist %s: %s", filename.c_str(), kind, error.c_str());
    }
    return top;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    return readPlist<ValueMap>(filename, "dictionary");
}

ValueMap FileUtils::getValueMapFromData(const char* data, int size) const {
    ValueMap dict;
    std::string error;
    if (!plist::read(data, size > 0 ? static_cast<size_t>(size) : 0, kMaxPlistDepth, dict, error)) {
        log("FileUtils: data is not a readable plist dictionary: %s", error.c_str());
    }
    return dict;
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    return readPlist<ValueVector>(filename, "array");
}

bool FileUtils::readText(const std::string& filename, std::string& text) const {
    ResizableBufferAdapter<std::string> buffer(&text);
    return getContents(filename, &buffer) == Status::OK;
}

template <typename Container>
bool FileUtils::writePlist(const Container& top, const std::string& fullPath) {
    std::string xml;
    std::string error;
    if (!plist::write(top, kMaxPlistDepth, xml, error)) {
        log("FileUtils: can not write the plist %s: %s", fullPath.c_str(), error.c_str());
        return false;
    }
    return writeStringToFile(xml, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) { return writePlist(dict, fullPath); }

bool FileUtils::writeValueVectorToFile(const ValueVector& array, const std::string& fullPath) {
    return writePlist(array, fullPath);
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) { return writeValueMapToFile(dict, fullPath); }

}  // namespace duroz2d

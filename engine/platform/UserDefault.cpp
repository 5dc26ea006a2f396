#include "engine/platform/UserDefault.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <vector>
#include <algorithm>

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

UserDefault* s_userDefault = nullptr;

const char kFileName[] = "UserDefault.xml";
const char kRootElement[] = "userDefaultRoot";
const char kEntryElement[] = "entry";

// Whether every character of the text is valid UTF-8 that XML 1.0 can
// carry: tab, line feed, carriage return, and from U+0020 on, without the
// surrogates, U+FFFE and U+FFFF.
bool isXmlText(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char lead = *p;
        uint32_t code = 0;
        int more = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            more = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            more = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            more = 3;
        } else {
            return false;
        }
        if (end - p < more + 1) {
            return false;  // cut short
        }
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[more]) {
            return false;  // an overlong form
        }
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                             (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (!allowed) {
            return false;
        }
        p += more + 1;
    }
    return true;
}

// Attribute text as the writer escapes it: tabs and line ends as character
// references, so that no XML reader normalises them away.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out += c; break;
        }
    }
}

std::string cutAtZero(const std::string& text) { return text.substr(0, std::strlen(text.c_str())); }

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// The number at the start of the text (blanks around it allowed), or false.
bool readNumber(const std::string& text, double* value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double number = std::strtod(begin, &end);
    if (end == begin) {
        return false;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    if (*end != '\0') {
        return false;
    }
    *value = number;
    return true;
}

int saturatedInt(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    if (number >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (number <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(number);
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// "." + the store's name + "." + six letters or digits: the scratch file a
// write fills before it takes the store's place.
const char kScratchLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kScratchSuffix = 6;

std::string scratchPrefix(const std::string& path) { return directoryOf(path) + "." + kFileName + "."; }

bool isScratchName(const std::string& name) {
    const std::string prefix = std::string(".") + kFileName + ".";
    return name.size() == prefix.size() + kScratchSuffix && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of(kScratchLetters, prefix.size()) == std::string::npos;
}

// A new scratch file beside the path, opened for writing and locked, so
// that a store opening in another process can tell it from the leftover of
// a killed write. It is made as any file of the game (0666 less the umask);
// the caller gives it the mode of the store it replaces.
int createScratch(const std::string& path, std::string& scratch) {
    static std::mt19937 letters(std::random_device{}());
    std::uniform_int_distribution<size_t> pick(0, sizeof(kScratchLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        scratch = scratchPrefix(path);
        for (size_t i = 0; i < kScratchSuffix; ++i) {
            scratch += kScratchLetters[pick(letters)];
        }
        const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

// Removes what writes killed mid-way left beside the store. A scratch file
// that another process still holds locked is a write in progress and stays.
void removeStaleScratchFiles(const std::string& path) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(directoryOf(path), error), end; !error && it != end;
         it.increment(error)) {
        if (!isScratchName(it->path().filename().string())) {
            continue;
        }
        const std::string file = it->path().string();
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(file.c_str());
        }
        ::close(fd);
    }
}

// Writes the bytes to a new file beside the path, syncs it and renames it
// over the path, then syncs the folder so that the rename itself lasts. The
// new file keeps the permissions of the one it replaces. The scratch file
// stays locked until it has its new name.
bool replaceFile(const std::string& path, const std::string& bytes) {
    const std::string folder = directoryOf(path);
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    std::string scratch;
    const int fd = createScratch(path, scratch);
    if (fd < 0) {
        log("UserDefault: cannot create a file in %s: %s", folder.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = (!replacing || ::fchmod(fd, old.st_mode & 0777) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0 &&
              ::rename(scratch.c_str(), path.c_str()) == 0;
    const int error = errno;
    if (!ok) {
        log("UserDefault: cannot write %s: %s", path.c_str(), std::strerror(error));
        ::unlink(scratch.c_str());
    }
    ::close(fd);
    if (!ok) {
        return false;
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_userDefault) {
        std::string folder = FileUtils::getInstance()->getWritablePath();
        if (!folder.empty() && folder.back() != '/') {
            folder += '/';
        }
        s_userDefault = new UserDefault(folder + kFileName);
    }
    return s_userDefault;
}

void UserDefault::destroyInstance() {
    if (!s_userDefault) {
        return;
    }
    writePendingChanges();
    UserDefault* gone = s_userDefault;
    s_userDefault = nullptr;
    forgetPlainObjectInScripts(gone, "UserDefault");
    delete gone;
}

void UserDefault::writePendingChanges() {
    if (s_userDefault && s_userDefault->_changed) {
        s_userDefault->flush();
    }
}

const std::string& UserDefault::getXMLFilePath() { return getInstance()->_filePath; }

bool UserDefault::isXMLFileExist() {
    std::ifstream file(getXMLFilePath(), std::ios::binary);
    return file.good();
}

UserDefault::UserDefault(std::string filePath) : _filePath(std::move(filePath)) { load(); }

void UserDefault::load() {
    removeStaleScratchFiles(_filePath);
    std::ifstream file(_filePath, std::ios::binary);
    if (!file) {
        return;  // no store yet
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    tinyxml2::XMLDocument document;
    const char* problem = nullptr;
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        problem = document.ErrorStr();
    } else if (!document.RootElement() || std::strcmp(document.RootElement()->Name(), kRootElement) != 0) {
        problem = "its root is not <userDefaultRoot>";
    }
    if (problem) {
        const std::string kept = _filePath + ".bad";
        const bool moved = ::rename(_filePath.c_str(), kept.c_str()) == 0;
        log("UserDefault: %s does not parse (%s); %s, the store starts empty", _filePath.c_str(), problem,
            moved ? ("kept as " + kept).c_str() : "it could not be moved aside");
        return;
    }
    for (const tinyxml2::XMLElement* entry = document.RootElement()->FirstChildElement(kEntryElement); entry;
         entry = entry->NextSiblingElement(kEntryElement)) {
        const char* key = entry->Attribute("key");
        const char* value = entry->Attribute("value");
        if (key) {
            _values[key] = entryOf(value ? value : "");
        }
    }
}

UserDefault::Entry UserDefault::entryOf(std::string text) {
    Entry entry;
    if (text == "true" || text == "false") {
        entry.isNumber = true;
        entry.number = text == "true" ? 1.0 : 0.0;
    } else {
        entry.isNumber = readNumber(text, &entry.number);
    }
    entry.text = std::move(text);
    return entry;
}

const UserDefault::Entry* UserDefault::find(const char* key) const {
    if (!key) {
        return nullptr;
    }
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

void UserDefault::store(const char* key, std::string text) {
    if (!key) {
        log("UserDefault: a value needs a key");
        return;
    }
    const std::string name(key);
    if (!isXmlText(name) || !isXmlText(text)) {
        log("UserDefault: the key or value of '%s' holds a character the store cannot keep; nothing changed",
            name.c_str());
        return;
    }
    auto found = _values.find(name);
    if (found != _values.end() && found->second.text == text) {
        return;
    }
    _values[name] = entryOf(std::move(text));
    _changed = true;
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const Entry* entry = find(key);
    return entry && entry->isNumber ? entry->number != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const Entry* entry = find(key);
    return entry && entry->isNumber ? saturatedInt(entry->number) : defaultValue;
}

float UserDefault::getFloatForKey(const char* key) { return getFloatForKey(key, 0.0f); }

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    const Entry* entry = find(key);
    return entry && entry->isNumber ? entry->number : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, std::string()); }

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const Entry* entry = find(key);
    return entry ? entry->text : cutAtZero(defaultValue);
}

void UserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { store(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) { store(key, formatted("%.9g", value)); }

void UserDefault::setDoubleForKey(const char* key, double value) { store(key, formatted("%.17g", value)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, cutAtZero(value)); }

void UserDefault::deleteValueForKey(const char* key) {
    if (key && _values.erase(key) > 0) {
        _changed = true;
    }
}

bool UserDefault::flush() {
    std::string bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    bytes += kRootElement;
    bytes += ">\n";
    // In key order, so that the same store always gives the same bytes.
    std::vector<const std::pair<const std::string, Entry>*> entries;
    entries.reserve(_values.size());
    for (const auto& entry : _values) {
        entries.push_back(&entry);
    }
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : entries) {
        bytes += "    <entry key=\"";
        appendEscaped(bytes, entry->first);
        bytes += "\" value=\"";
        appendEscaped(bytes, entry->second.text);
        bytes += "\"/>\n";
    }
    bytes += "</";
    bytes += kRootElement;
    bytes += ">\n";
    FileUtils::getInstance()->createDirectory(directoryOf(_filePath));
    if (!replaceFile(_filePath, bytes)) {
        return false;
    }
    _changed = false;
    return true;
}

}  // namespace duroz2d

#include "simulator/ProjectConfig.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/LocalizationManager.h"

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void ensureTrailingSlash(std::string& path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
}

// The leading integer of the text as atoi finds it, but none when there is
// no digit or the number does not fit, instead of 0 or an overflow.
std::optional<int> leadingInt(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Two integers around the separator, which stands at the second place or
// later ("1136x640", "100,200").
std::optional<std::pair<int, int>> leadingIntPair(const std::string& text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos || at == 0) {
        return std::nullopt;
    }
    const std::optional<int> first = leadingInt(text.substr(0, at));
    const std::optional<int> second = leadingInt(text.substr(at + 1));
    if (!first || !second) {
        return std::nullopt;
    }
    return std::make_pair(*first, *second);
}

// The leading number of the text as atof finds it, 0 when there is none;
// read in the C locale whatever locale the desktop installed, because the
// writer below writes in it.
float leadingFloat(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0.0f;
    stream >> value;
    return stream.fail() ? 0.0f : value;
}

// Whole numbers are written as integers: in the shortest form a million
// would read "1e+06", which the readers take as 1.
std::string writeFloat(float value, int precision = 6) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    if (std::isfinite(value) && value == std::trunc(value)) {
        stream << std::fixed;
        stream.precision(0);
    } else {
        stream.precision(precision);
    }
    stream << value;
    return stream.str();
}

// Text that would fall apart at a blank or a quote when the line is split.
bool needsQuotes(const std::string& text) {
    return text.empty() || text.find_first_of(" \t\"") != std::string::npos;
}

// The reader drops what follows the last ";" when it is empty, as a line
// reader drops a final empty line: a list that ends with an empty item is
// written with one ";" more, so that it reads back whole.
std::string finalEmptyItem(const std::vector<std::string>& items) {
    return !items.empty() && items.back().empty() ? ";" : "";
}

std::string joinQuoted(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        joined += ProjectConfig::quoteArgument(item) + ";";
    }
    if (!joined.empty()) {
        joined.pop_back();
    }
    return joined + finalEmptyItem(items);
}

std::string joinPlain(const std::vector<std::string>& items) {
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        joined += (i ? ";" : "") + items[i];
    }
    return joined;
}

const char* debuggerName(int32_t type) {
    switch (type) {
    case ProjectConfig::kDebuggerLdt:
        return "Eclipse LDT";
    case ProjectConfig::kDebuggerCodeIde:
        return "Duroz Code IDE";
    case ProjectConfig::kDebuggerStudio:
        return "Duroz Studio";
    default:
        return "none";
    }
}

}  // namespace

void normalizePathSeparators(std::string& text, char separator) {
    for (char& c : text) {
        if (c == '/' || c == '\\') {
            c = separator;
        }
    }
}

std::vector<std::string> splitByDelimiter(const std::string& text, char delimiter) {
    std::vector<std::string> items;
    std::istringstream stream(text);
    std::string item;
    while (std::getline(stream, item, delimiter)) {
        items.push_back(item);
    }
    return items;
}

ProjectConfig::ProjectConfig() {
    normalizePaths();
}

// A relative project folder is taken from the current folder at once: the
// paths written for a restart are built on it and must read back the same.
void ProjectConfig::setProjectDir(const std::string& projectDir) {
    _projectDir = projectDir;
    normalizePathSeparators(_projectDir);
    if (!_projectDir.empty() && !isAbsolutePath(_projectDir)) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(_projectDir, error);
        if (!error) {
            _projectDir = absolute.lexically_normal().string();
        }
    }
    normalizePaths();
}

void ProjectConfig::setScriptFile(const std::string& scriptFile) {
    _scriptFile = scriptFile;
    normalizePaths();
}

void ProjectConfig::setWritablePath(const std::string& writablePath) {
    _writablePath = writablePath;
    normalizePaths();
}

void ProjectConfig::appendSearchPathText(const std::string& path) {
    if (path.empty()) {
        return;
    }
    if (!_searchPathText.empty()) {
        _searchPathText += ';';
    }
    _searchPathText += path;
    normalizePaths();
}

std::vector<std::string> ProjectConfig::splitSearchPathText() const {
    std::vector<std::string> items;
    for (std::string& item : splitByDelimiter(_searchPathText, ';')) {
        if (!item.empty()) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

void ProjectConfig::setFrameSize(const duroz2d::Size& frameSize) {
    if (frameSize.width > 0 && frameSize.height > 0 && std::isfinite(frameSize.width) &&
        std::isfinite(frameSize.height)) {
        _frameSize = frameSize;
    }
}

void ProjectConfig::swapFrameSides() {
    std::swap(_frameSize.width, _frameSize.height);
}

void ProjectConfig::turnFrameToPortrait() {
    if (isFrameLandscape()) {
        swapFrameSides();
    }
}

void ProjectConfig::turnFrameToLandscape() {
    if (!isFrameLandscape()) {
        swapFrameSides();
    }
}

void ProjectConfig::setFrameScale(float frameScale) {
    if (frameScale > 0 && std::isfinite(frameScale)) {
        _frameScale = frameScale;
    }
}

std::string ProjectConfig::resolveDebugLogPath() const {
    return isAbsolutePath(_debugLogFile) ? _debugLogFile : _projectDir + _debugLogFile;
}

bool ProjectConfig::isValid() const {
    duroz2d::FileUtils* files = duroz2d::FileUtils::getInstance();
    return files->isDirectoryExist(_projectDir) && files->isDirectoryExist(getExpandedWritablePath()) &&
           files->isFileExist(getExpandedScriptFile());
}

void ProjectConfig::applyCommandLineArgs(const std::vector<std::string>& args) {
    for (size_t index = 0; index < args.size(); ++index) {
        if (!applyOption(args, index)) {
            return;
        }
    }
}

bool ProjectConfig::applyOption(const std::vector<std::string>& args, size_t& index) {
    const std::string& option = args[index];
    if (option == "-landscape") {
        setFrameSize(duroz2d::Size(960, 640));
    } else if (option == "-portrait") {
        setFrameSize(duroz2d::Size(640, 960));
    } else if (option == "-app-menu") {
        _appMenu = true;
    } else if (option == "-resize-window") {
        _resizeWindow = true;
    } else if (option == "-retina-display") {
        _retinaDisplay = true;
    } else if (option == "-port") {
        duroz2d::log("TODO:");
    } else {
        static const char* const kValued[] = {"-workdir", "-writable-path", "-entry", "-resolution", "-scale",
                                              "-write-debug-log", "-console", "-position", "-debugger", "-listen",
                                              "-search-path", "-first-search-path", "-language-data-path"};
        bool valued = false;
        for (const char* name : kValued) {
            valued = valued || option == name;
        }
        if (!valued) {
            return true;  // the program name, a bare project directory, an unknown option
        }
        if (index + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[++index];
        if (option == "-workdir") {
            setProjectDir(value);
        } else if (option == "-writable-path") {
            setWritablePath(value);
        } else if (option == "-entry") {
            setScriptFile(value);
        } else if (option == "-resolution") {
            applyResolution(value);
        } else if (option == "-scale") {
            setFrameScale(leadingFloat(value));
        } else if (option == "-write-debug-log") {
            setDebugLogFile(value);
            setDebugLogWritten(true);
        } else if (option == "-console") {
            setConsoleShown(value == "enable");
        } else if (option == "-position") {
            applyPosition(value);
        } else if (option == "-debugger") {
            applyDebugger(value);
        } else if (option == "-listen") {
            setBindAddress(value);
        } else if (option == "-search-path") {
            setSearchPaths(splitByDelimiter(value, ';'));
        } else if (option == "-first-search-path") {
            setFirstSearchPaths(splitByDelimiter(value, ';'));
        } else {
            applyLanguageDataFile(value);
        }
    }
    return true;
}

void ProjectConfig::applyResolution(const std::string& value) {
    if (const auto size = leadingIntPair(value, 'x')) {
        setFrameSize(duroz2d::Size(static_cast<float>(size->first), static_cast<float>(size->second)));
    }
}

void ProjectConfig::applyPosition(const std::string& value) {
    // A position that does not read as two numbers keeps the one there was.
    if (const auto position = leadingIntPair(value, ',')) {
        setWindowOffset(duroz2d::Vec2(static_cast<float>(position->first), static_cast<float>(position->second)));
    }
}

void ProjectConfig::applyDebugger(const std::string& value) {
    if (value == "codeide") {
        setDebuggerType(kDebuggerCodeIde);
    } else if (value == "studio") {
        setDebuggerType(kDebuggerStudio);
    }
}

std::vector<ProjectConfig::Item> ProjectConfig::buildItems(unsigned mask) const {
    std::vector<Item> items;
    auto add = [&](unsigned bit, const char* option, Item value) {
        if (mask & bit) {
            items.push_back({option, Item::kPlain, {}});
            items.push_back(std::move(value));
        }
    };
    auto plain = [](std::string text) { return Item{std::move(text), Item::kPlain, {}}; };
    auto path = [](std::string text) { return Item{std::move(text), Item::kPath, {}}; };
    auto pathList = [](const std::vector<std::string>& list) {
        return Item{joinPlain(list) + finalEmptyItem(list), Item::kPathList, list};
    };

    if (!_projectDir.empty()) {
        add(kOptionWorkdir, "-workdir", path(_projectDir));
    }
    if (!getExpandedScriptFile().empty()) {
        add(kOptionEntry, "-entry", path(getExpandedScriptFile()));
    }
    if (!getExpandedWritablePath().empty()) {
        add(kOptionWritablePath, "-writable-path", path(getExpandedWritablePath()));
    }
    add(kOptionResolution, "-resolution", plain(writeFloat(_frameSize.width) + "x" + writeFloat(_frameSize.height)));
    if (_frameScale < 1.0f) {
        add(kOptionScale, "-scale", plain(writeFloat(_frameScale, 2)));
    }
    if (_writeDebugLog) {
        add(kOptionWriteDebugLog, "-write-debug-log", plain(resolveDebugLogPath()));
    }
    add(kOptionConsole, "-console", plain(_showConsole ? "enable" : "disable"));
    if (_windowOffset.x != 0 && _windowOffset.y != 0) {
        add(kOptionPosition, "-position", plain(writeFloat(_windowOffset.x) + "," + writeFloat(_windowOffset.y)));
    }
    if (_debuggerType == kDebuggerCodeIde || _debuggerType == kDebuggerStudio) {
        add(kOptionDebugger, "-debugger", plain(_debuggerType == kDebuggerCodeIde ? "codeide" : "studio"));
    }
    if (!_bindAddress.empty()) {
        add(kOptionListen, "-listen", plain(_bindAddress));
    }
    if (!_searchPaths.empty()) {
        add(kOptionSearchPath, "-search-path", pathList(_searchPaths));
    }
    if (!_firstSearchPaths.empty()) {
        add(kOptionFirstSearchPath, "-first-search-path", pathList(_firstSearchPaths));
    }
    return items;
}

std::vector<std::string> ProjectConfig::buildCommandLineArgs(unsigned mask) const {
    std::vector<std::string> args;
    for (Item& item : buildItems(mask)) {
        args.push_back(std::move(item.text));
    }
    return args;
}

std::string ProjectConfig::buildCommandLine(unsigned mask) const {
    std::string line;
    for (const Item& item : buildItems(mask)) {
        std::string text = item.text;
        if (item.form == Item::kPath) {
            text = quoteArgument(text);
        } else if (item.form == Item::kPathList) {
            text = joinQuoted(item.list);
        } else if (needsQuotes(text)) {
            // Written bare where the line would still split right; a blank
            // in a log path or an address would break it otherwise.
            text = quoteArgument(text);
        }
        line += (line.empty() ? "" : " ") + text;
    }
    return line;
}

std::string ProjectConfig::quoteArgument(const std::string& text) {
    // Backslashes count only in front of a quote: those are doubled, and the
    // quote itself is escaped, so that the text reads back unchanged.
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::vector<std::string> ProjectConfig::splitCommandLine(const std::string& line) {
    std::vector<std::string> items;
    std::string item;
    bool inItem = false;
    bool quoted = false;
    size_t backslashes = 0;
    for (char c : line) {
        if (c == '\\') {
            ++backslashes;
            inItem = true;
            continue;
        }
        if (c == '"') {
            item.append(backslashes / 2, '\\');
            if (backslashes % 2) {
                item += '"';
            } else {
                quoted = !quoted;
            }
            backslashes = 0;
            inItem = true;
            continue;
        }
        item.append(backslashes, '\\');
        backslashes = 0;
        if ((c == ' ' || c == '\t') && !quoted) {
            if (inItem) {
                items.push_back(item);
            }
            item.clear();
            inItem = false;
            continue;
        }
        item += c;
        inItem = true;
    }
    item.append(backslashes, '\\');
    if (inItem) {
        items.push_back(item);
    }
    return items;
}

void ProjectConfig::normalizePaths() {
    normalizePathSeparators(_projectDir);
    normalizePathSeparators(_scriptFile);
    normalizePathSeparators(_writablePath);
    normalizePathSeparators(_searchPathText);
    ensureTrailingSlash(_projectDir);
    if (!_projectDir.empty() && _writablePath.empty()) {
        _writablePath = _projectDir;
    }
    ensureTrailingSlash(_writablePath);
    _writablePath = toProjectRelativePath(_writablePath);
    _scriptFile = toProjectRelativePath(_scriptFile);
    std::vector<std::string> searchPaths;
    for (const std::string& path : splitSearchPathText()) {
        searchPaths.push_back(toProjectRelativePath(path));
    }
    _searchPathText = joinPlain(searchPaths);
}

std::string ProjectConfig::toProjectRelativePath(const std::string& path) const {
    if (isAbsolutePath(path)) {
        if (!_projectDir.empty() && startsWith(path, _projectDir)) {
            return std::string(kProjectDirMacro) + "/" + path.substr(_projectDir.size());
        }
        return path;
    }
    if (startsWith(path, kProjectDirMacro)) {
        return path;
    }
    return std::string(kProjectDirMacro) + "/" + path;
}

std::string ProjectConfig::expandProjectDirMacro(const std::string& path) const {
    if (isAbsolutePath(path)) {
        return path;
    }
    if (path.empty()) {
        return _projectDir;
    }
    if (!startsWith(path, kProjectDirMacro)) {
        return path;
    }
    std::string rest = path.substr(std::string(kProjectDirMacro).size());
    if (!rest.empty() && rest.front() == '/') {
        rest.erase(0, 1);
    }
    return _projectDir + rest;
}

bool ProjectConfig::isAbsolutePath(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

void ProjectConfig::applyLanguageDataFile(const std::string& path) {
    const bool isJson = endsWith(path, ".json");
    durozstudio::ILocalizationManager* manager = isJson ? durozstudio::JsonLocalizationManager::getInstance()
                                                        : durozstudio::BinLocalizationManager::getInstance();
    manager->initLanguageData(path);
    durozstudio::LocalizationHelper::setCurrentManager(manager, !isJson);
}

void ProjectConfig::logSummary() const {
    duroz2d::log("Project Config:");
    duroz2d::log("    project dir: %s", _projectDir.c_str());
    duroz2d::log("    writable path: %s", _writablePath.empty() ? "-" : _writablePath.c_str());
    duroz2d::log("    script file: %s", _scriptFile.c_str());
    duroz2d::log("    frame size: %0.0f x %0.0f", _frameSize.width, _frameSize.height);
    duroz2d::log("    frame scale: %0.2f", _frameScale);
    duroz2d::log("    show console: %s", _showConsole ? "YES" : "NO");
    const std::string logPath = resolveDebugLogPath();
    duroz2d::log("    write debug log: %s (%s)", _writeDebugLog ? logPath.c_str() : "NO",
                 _writeDebugLog ? logPath.c_str() : "");
    duroz2d::log("    listen: %s", _bindAddress.c_str());
    duroz2d::log("    debugger: %s", debuggerName(_debuggerType));
    duroz2d::log("    add searching path:");
    for (const std::string& path : _searchPaths) {
        duroz2d::log("        %s", path.c_str());
    }
    duroz2d::log("\n\n");
}

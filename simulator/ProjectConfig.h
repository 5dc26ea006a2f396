#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

// Every "/" and backslash of the text becomes the separator.
void normalizePathSeparators(std::string& text, char separator = '/');
// The items between the delimiters, read as lines ended by it: "a;;b" gives
// three items, "a;" one, "" none.
std::vector<std::string> splitByDelimiter(const std::string& text, char delimiter);

// The settings of the project that the simulator runs. Paths inside the
// project are kept behind "$(PROJDIR)" so that they follow the project when
// its directory changes; the configuration writes itself back out as the
// command line of a restarted simulator.
class ProjectConfig {
public:
    // Which options buildCommandLineArgs and buildCommandLine write.
    enum Option : unsigned {
        kOptionWorkdir = 0x1,
        kOptionEntry = 0x2,
        kOptionWritablePath = 0x8,
        kOptionResolution = 0x10,
        kOptionScale = 0x20,
        kOptionConsole = 0x40,
        kOptionWriteDebugLog = 0x100,
        kOptionPosition = 0x200,
        kOptionDebugger = 0x400,
        kOptionListen = 0x800,
        kOptionSearchPath = 0x1000,
        kOptionFirstSearchPath = 0x2000,
        kOptionAll = 0x3FFF,
    };

    enum DebuggerType : int32_t {
        kDebuggerNone = 0,
        kDebuggerLdt = 1,
        kDebuggerCodeIde = 2,
        kDebuggerStudio = 3,
    };

    static constexpr const char* kProjectDirMacro = "$(PROJDIR)";

    ProjectConfig();

    std::string getProjectDir() const { return _projectDir; }
    void setProjectDir(const std::string& projectDir);

    std::string getScriptFile() const { return _scriptFile; }
    std::string getExpandedScriptFile() const { return expandProjectDirMacro(_scriptFile); }
    void setScriptFile(const std::string& scriptFile);

    std::string getWritablePath() const { return _writablePath; }
    std::string getExpandedWritablePath() const { return expandProjectDirMacro(_writablePath); }
    void setWritablePath(const std::string& writablePath);

    std::string getSearchPathText() const { return _searchPathText; }
    void setSearchPathText(const std::string& text) { _searchPathText = text; }
    void appendSearchPathText(const std::string& path);
    std::vector<std::string> splitSearchPathText() const;

    duroz2d::Size getFrameSize() const { return _frameSize; }
    // Taken only when both sides are positive and finite.
    void setFrameSize(const duroz2d::Size& frameSize);
    bool isFrameLandscape() const { return _frameSize.width > _frameSize.height; }
    bool isFramePortrait() const { return _frameSize.height > _frameSize.width; }
    void swapFrameSides();
    void turnFrameToPortrait();
    void turnFrameToLandscape();

    float getFrameScale() const { return _frameScale; }
    // Taken only when positive and finite.
    void setFrameScale(float frameScale);

    bool isConsoleShown() const { return _showConsole; }
    void setConsoleShown(bool shown) { _showConsole = shown; }

    bool isReservedFlagSet() const { return _reservedFlag; }
    void setReservedFlag(bool set) { _reservedFlag = set; }

    bool isDebugLogWritten() const { return _writeDebugLog; }
    void setDebugLogWritten(bool written) { _writeDebugLog = written; }
    std::string getDebugLogFile() const { return _debugLogFile; }
    void setDebugLogFile(const std::string& file) { _debugLogFile = file; }
    // An absolute file name as it is, else inside the project directory.
    std::string resolveDebugLogPath() const;

    // With a zero coordinate the position counts as not set.
    duroz2d::Vec2 getWindowOffset() const { return _windowOffset; }
    void setWindowOffset(const duroz2d::Vec2& offset) { _windowOffset = offset; }

    int32_t getDebuggerType() const { return _debuggerType; }
    void setDebuggerType(int32_t type) { _debuggerType = type; }

    bool hasAppMenu() const { return _appMenu; }
    bool isWindowResizable() const { return _resizeWindow; }
    bool isRetinaDisplay() const { return _retinaDisplay; }

    int32_t getConsolePort() const { return _consolePort; }
    void setConsolePort(int32_t port) { _consolePort = port; }
    int32_t getUploadPort() const { return _uploadPort; }
    void setUploadPort(int32_t port) { _uploadPort = port; }

    std::string getBindAddress() const { return _bindAddress; }
    void setBindAddress(const std::string& address) { _bindAddress = address; }

    std::vector<std::string> getSearchPaths() const { return _searchPaths; }
    void setSearchPaths(const std::vector<std::string>& paths) { _searchPaths = paths; }
    std::vector<std::string> getFirstSearchPaths() const { return _firstSearchPaths; }
    void setFirstSearchPaths(const std::vector<std::string>& paths) { _firstSearchPaths = paths; }

    // The project directory and writable path are directories and the
    // script file is a file.
    bool isValid() const;

    // Reads the options it knows; the program name first, other items skipped.
    void applyCommandLineArgs(const std::vector<std::string>& args);
    // The selected options as the argument vector of a new process: each
    // option and its value a separate item, values as they are.
    std::vector<std::string> buildCommandLineArgs(unsigned mask) const;
    // The same options as one line of text, paths in double quotes; reads
    // back through splitCommandLine.
    std::string buildCommandLine(unsigned mask) const;
    // Splits a line written by buildCommandLine back into its items.
    static std::vector<std::string> splitCommandLine(const std::string& line);
    static std::string quoteArgument(const std::string& text);

    void normalizePaths();
    std::string toProjectRelativePath(const std::string& path) const;
    std::string expandProjectDirMacro(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path);

    // Makes the editor's JSON or binary language data current.
    void applyLanguageDataFile(const std::string& path);
    void logSummary() const;

private:
    // One item of the written command line, and how the text form quotes it.
    struct Item {
        enum Form { kPlain, kPath, kPathList };
        std::string text;
        Form form;
        std::vector<std::string> list;  // the paths of a kPathList, quoted one by one
    };

    std::vector<Item> buildItems(unsigned mask) const;
    // False when the option needs a value and none follows.
    bool applyOption(const std::vector<std::string>& args, size_t& index);
    void applyResolution(const std::string& value);
    void applyPosition(const std::string& value);
    void applyDebugger(const std::string& value);

    std::string _projectDir;
    std::string _scriptFile;
    std::string _searchPathText;
    std::string _writablePath;
    duroz2d::Size _frameSize{960.0f, 640.0f};
    float _frameScale = 1.0f;
    bool _showConsole = true;
    bool _reservedFlag = false;  // kept for the copies that carry it; nothing reads it
    bool _writeDebugLog = false;
    duroz2d::Vec2 _windowOffset;
    int32_t _debuggerType = kDebuggerNone;
    bool _appMenu = true;
    bool _resizeWindow = false;
    bool _retinaDisplay = false;
    std::string _debugLogFile = "debug.log";
    int32_t _consolePort = 6010;
    int32_t _uploadPort = 6020;
    std::string _bindAddress;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _firstSearchPaths;
    std::string _reservedText;  // copied with the configuration; nothing reads it
};

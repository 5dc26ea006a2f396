#pragma once
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "services/ScriptCipherSettings.h"
#include "simulator/ScreenSizeCatalog.h"

// The project's "config.json": the initial view size and orientation, the
// project's name and entry script, and the remote runtime's ports. Each load
// keeps the earlier values of keys that the new file lacks.
class ConfigJsonReader {
public:
    // Created on first use, reading "config.json" through the search paths.
    static ConfigJsonReader* getInstance();
    static void destroyInstance();

    ConfigJsonReader() = default;
    ConfigJsonReader(const ConfigJsonReader&) = delete;
    ConfigJsonReader& operator=(const ConfigJsonReader&) = delete;

    // An empty path reads "config.json" through the search paths. A missing
    // or malformed file logs a "[WARNING]:" line and changes nothing; values
    // of the wrong kind are ignored one by one, each with a warning.
    void loadConfigJson(const std::string& path);

    // Stored with the width never smaller than the height.
    duroz2d::Size getInitViewSize() const { return _initViewSize; }
    void setInitViewSize(const duroz2d::Size& size) { _initViewSize = size; }
    std::string getName() const { return _name; }
    std::string getEntryFile() const { return _entryFile; }
    void setEntryFile(const std::string& entryFile) { _entryFile = entryFile; }
    bool isLandscape() const { return _isLandscape; }
    void setLandscape(bool landscape) { _isLandscape = landscape; }
    bool isWindowTop() const { return _isWindowTop; }

    // The setters take only positive ports.
    int getConsolePort() const { return _consolePort; }
    void setConsolePort(int port);
    int getUploadPort() const { return _uploadPort; }
    void setUploadPort(int port);
    int getDebugPort() const { return _debugPort; }
    void setDebugPort(int port);

    // The stored text itself, shared with the remote runtime.
    const std::string& getBindAddress() const { return _bindAddress; }
    void setBindAddress(const std::string& address) { _bindAddress = address; }

    // "script_key" and "script_sign": what the project's scripts are
    // enciphered with, the launch's defaults unless the project says
    // otherwise. Never logged.
    const ScriptCipherSettings& getScriptCipher() const { return _scriptCipher; }

    // The "simulator_screen_size" records of every load, in order.
    int getScreenSizeCount() const { return static_cast<int>(_screenSizes.size()); }
    // An empty record for an index out of range.
    SimulatorScreenSize getScreenSize(int index) const;

    const rapidjson::Document& getDocument() const { return _document; }

private:
    void readInitConfig(const std::string& path, const rapidjson::Value& config);
    void readScreenSizes(const std::string& path, const rapidjson::Value& sizes);

    std::vector<SimulatorScreenSize> _screenSizes;
    duroz2d::Size _initViewSize{960.0f, 640.0f};
    std::string _name = "simulator";
    std::string _entryFile;
    bool _isLandscape = true;
    bool _isWindowTop = false;
    int32_t _consolePort = 6010;
    int32_t _uploadPort = 6020;
    int32_t _debugPort = 1024;
    std::string _bindAddress;
    ScriptCipherSettings _scriptCipher;
    rapidjson::Document _document;
};

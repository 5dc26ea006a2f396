#pragma once
#include <map>
#include <string>

namespace duroz2d {
namespace brinmar {

class ScriptCallback;

// The base of platform plugins: a mask of the functions a plugin offers and
// a description. What a plugin does with its configuration and commands is
// the platform's; this desktop platform has no plugin.
class StandardPlugin {
public:
    virtual ~StandardPlugin() = default;
    virtual void changeConfigs(const char* configs) = 0;
    virtual void sendCommand(int command, int requestCode, const char* arguments) = 0;
    virtual void setDebugMode(bool debug) = 0;

    // The info is copied; a null info is stored as "".
    void initPlugin(unsigned int functionMask, const char* pluginInfo);
    const char* getPluginInfo() const { return _pluginInfo.c_str(); }
    // Whether the function numbered by the id's low five bits is offered.
    bool checkPluginFunc(int functionId) const;

private:
    unsigned int _functionMask = 0;
    std::string _pluginInfo;
};

// Makes the platform's plugin for a name.
class PluginFactory {
public:
    // Null for every name on this platform.
    StandardPlugin* createPlugin(const char* name);
};

// The scripts' way to platform plugins and to the results of the commands
// they send them. A script takes a request code for its callback, hands it
// to a plugin with a command, and the plugin answers through
// onCommandResult: the callback is called once and the code is free again.
// Main thread only, since results call Lua.
class PluginSlot {
public:
    static PluginSlot* getInstance();
    // Deletes the slot (waiting callbacks are released without a call); the
    // next getInstance makes a new, empty one. Spelled as the scripts know it.
    static void destoryInstance();

    PluginSlot(const PluginSlot&) = delete;
    PluginSlot& operator=(const PluginSlot&) = delete;

    // The plugin of that name, made on first request; null when the
    // platform has none.
    StandardPlugin* getPlugin(const char* name);
    // The smallest code not waiting, holding a reference on the callback
    // until its result; -1 for a null callback.
    int getPluginRequestCode(ScriptCallback* callback);
    // Calls the callback waiting on the code with the result code and, when
    // there is one, the text; a code that is not waiting is ignored.
    void onCommandResult(int requestCode, int resultCode, const char* text);

private:
    PluginSlot();
    ~PluginSlot();

    std::map<int, ScriptCallback*> _requests;
    std::map<std::string, StandardPlugin*> _plugins;
    PluginFactory* _factory;
};

}  // namespace brinmar
}  // namespace duroz2d

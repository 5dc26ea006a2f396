#include "services/PluginSlot.h"

#include "services/ScriptCallback.h"

namespace duroz2d {
namespace brinmar {

namespace {
PluginSlot* g_pluginSlot = nullptr;
}

void StandardPlugin::initPlugin(unsigned int functionMask, const char* pluginInfo) {
    _functionMask = functionMask;
    _pluginInfo = pluginInfo ? pluginInfo : "";
}

bool StandardPlugin::checkPluginFunc(int functionId) const {
    return (_functionMask >> (static_cast<unsigned int>(functionId) & 31u)) & 1u;
}

StandardPlugin* PluginFactory::createPlugin(const char* name) { return nullptr; }

PluginSlot* PluginSlot::getInstance() {
    if (!g_pluginSlot) {
        g_pluginSlot = new PluginSlot();
    }
    return g_pluginSlot;
}

void PluginSlot::destoryInstance() {
    delete g_pluginSlot;
    g_pluginSlot = nullptr;
}

PluginSlot::PluginSlot() : _factory(new PluginFactory()) {}

PluginSlot::~PluginSlot() {
    for (auto& request : _requests) {
        request.second->release();
    }
    _requests.clear();
    for (auto& plugin : _plugins) {
        delete plugin.second;
    }
    _plugins.clear();
    delete _factory;
}

StandardPlugin* PluginSlot::getPlugin(const char* name) {
    std::string key = name ? name : "";
    auto found = _plugins.find(key);
    if (found != _plugins.end()) {
        return found->second;
    }
    StandardPlugin* plugin = _factory->createPlugin(key.c_str());
    if (plugin) {
        _plugins[key] = plugin;
    }
    return plugin;
}

int PluginSlot::getPluginRequestCode(ScriptCallback* callback) {
    if (!callback) {
        return -1;
    }
    int code = 0;
    while (_requests.count(code)) {
        ++code;
    }
    _requests[code] = callback;
    callback->retain();
    return code;
}

void PluginSlot::onCommandResult(int requestCode, int resultCode, const char* text) {
    auto found = _requests.find(requestCode);
    if (found == _requests.end()) {
        return;
    }
    // Out of the map before the call: the script may ask for new codes, or
    // answer this one again, from inside its callback.
    ScriptCallback* callback = found->second;
    _requests.erase(found);
    LuaValueList values{LuaValue::fromInt(resultCode)};
    if (text) {
        values.push_back(LuaValue::fromString(text));
    }
    callback->invoke(values);
    callback->release();
}

}  // namespace brinmar
}  // namespace duroz2d

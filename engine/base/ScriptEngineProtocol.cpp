#include "engine/base/ScriptEngineProtocol.h"

#include <cstring>

namespace duroz2d {

namespace {
void copyText64(char (&to)[64], const char* from) {
    std::memset(to, 0, sizeof(to));
    if (from) {
        // Like the engine's senders: at most 64 bytes, so a 64-byte text has no terminator.
        std::memcpy(to, from, strnlen(from, sizeof(to)));
    }
}
ScriptEngineManager* g_manager = nullptr;
}  // namespace

CommonScriptData::CommonScriptData(int32_t h, const char* name, Ref* source, const char* className)
    : handler(h), eventSource(source) {
    copyText64(eventName, name);
    copyText64(eventSourceClassName, className);
}

void forgetPlainObjectInScripts(void* object, const char* className) {
    if (g_manager && g_manager->getScriptEngine()) {
        g_manager->getScriptEngine()->forgetPlainObject(object, className);
    }
}

ScriptEngineManager* ScriptEngineManager::getInstance() {
    if (!g_manager) {
        g_manager = new ScriptEngineManager();
    }
    return g_manager;
}

void ScriptEngineManager::destroyInstance() {
    delete g_manager;
    g_manager = nullptr;
}

ScriptEngineManager::~ScriptEngineManager() { removeScriptEngine(); }

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine) {
    if (_engine == engine) {
        return;
    }
    removeScriptEngine();
    _engine = engine;
}

void ScriptEngineManager::removeScriptEngine() {
    ScriptEngineProtocol* engine = _engine;
    _engine = nullptr;  // objects freed by the engine's destructor see no engine
    delete engine;
}

}  // namespace duroz2d

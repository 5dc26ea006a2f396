#pragma once
#include <functional>

#include "engine/base/ScriptEngineProtocol.h"
#include "script/ScriptHandlerMgr.h"

extern "C" {
struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);
}

namespace duroz2d {

class LuaStack;

// The Lua script engine behind the engine's script-engine protocol. It owns
// the one Lua stack; the engine calls it when Lua-known objects die, to run
// scripts and to deliver script events.
class LuaEngine : public ScriptEngineProtocol {
public:
    static LuaEngine* instance();

    ~LuaEngine() override;

    LuaStack* luaStack() const { return _stack; }

    int scriptKind() override;
    void forgetObject(Ref* object) override;
    void forgetPlainObject(void* object, const char* className) override;
    void releaseHandler(int handler) override;
    int copyHandler(int handler) override;
    int runString(const char* code) override;
    int runScriptFile(const char* fileName) override;
    int runGlobalFunction(const char* functionName) override;
    int dispatchScriptEvent(ScriptEvent* event) override;
    bool reportAssert(const char* message) override;
    bool passConfigToScript(int type, const std::string& text) override;
    // A function among the holder proxy's own fields (its peer table, as
    // a Lua subclass or a script sets them), kept under a handler id for as
    // long as the owner lives.
    NamedCallback locateNamedCallback(Ref* holder, const std::string& name, Ref* owner) override;

    // The script engine's own operations; their order is fixed.
    virtual void addScriptSearchPath(const char* path);
    virtual void addScriptLoader(lua_CFunction loader);
    virtual int reloadScriptModule(const char* moduleName);
    virtual int reservedSlot0(void* first, void* second);
    virtual int reservedSlot1(void* first);
    virtual int reservedSlot2(void* first, void* second);
    virtual int callScheduleHandler(int handler, float elapse, void* unused);
    virtual int reservedSlot3(void* first, void* second, void* third);
    virtual int reservedSlot4(void* first, void* second);
    virtual int reservedSlot5(void* first, void* second);
    virtual int callEventHandler(int handler, const char* eventName, Ref* source, const char* sourceTypeName);
    virtual int handleTypedEventWithResults(ScriptHandlerMgr::HandlerType type, void* data, int numResults,
                                            const std::function<void(lua_State*, int)>& receiver);
    virtual int handleTypedEvent(ScriptHandlerMgr::HandlerType type, void* data);

    // One per script event kind; each takes the kind's record.
    int callNodeEventHandler(void* data);
    int callMenuItemHandler(void* data);
    int callCallFuncHandler(void* data);
    int callScheduleEvent(void* data);
    int callTouchHandler(void* data);
    int callTouchesHandler(void* data);
    int callKeypadHandler(void* data);
    int callAccelerometerHandler(void* data);
    int callCommonEventHandler(void* data);

    // One per typed listener event group.
    int callArmatureHandler(void* data);
    int callAccelerationListenerHandler(void* data);
    int callCustomListenerHandler(void* data);
    int callKeyboardListenerHandler(ScriptHandlerMgr::HandlerType type, void* data);
    int callTouchListenerHandler(ScriptHandlerMgr::HandlerType type, void* data);
    int callTouchesListenerHandler(ScriptHandlerMgr::HandlerType type, void* data);
    int callMouseListenerHandler(ScriptHandlerMgr::HandlerType type, void* data);

private:
    LuaEngine() = default;
    void init();

    // Calls the handler with the arguments pushed, then leaves the Lua stack
    // as it was below them.
    int callAndRestore(int handler, int numArgs);

    LuaStack* _stack = nullptr;
};

}  // namespace duroz2d

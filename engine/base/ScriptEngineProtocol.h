#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace duroz2d {

class Ref;
class Node;
class Touch;
class Event;
struct Acceleration;

// Kinds of script events that the engine hands to the script engine.
enum ScriptEventKind : int32_t {
    kNodeEvent = 0,
    kMenuClickedEvent = 1,
    kCallFuncEvent = 2,
    kScheduleEvent = 3,
    kTouchEvent = 4,
    kTouchesEvent = 5,
    kKeypadEvent = 6,
    kAccelerometerEvent = 7,
    kControlEvent = 8,
    kCommonEvent = 9,
};

// Node actions carried by a node event.
enum ScriptNodeAction : int32_t {
    kNodeOnEnter = 0,
    kNodeOnExit = 1,
    kNodeOnEnterTransitionDidFinish = 2,
    kNodeOnExitTransitionDidStart = 3,
    kNodeOnCleanup = 4,
};

// Touch phases of touch and touches events.
enum ScriptTouchPhase : int32_t {
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchEnded = 2,
    kTouchCancelled = 3,
};

// The sender's record of one event; valid for the duration of the call.
struct ScriptEvent {
    int32_t kind;
    void* data;
    ScriptEvent(int32_t k, void* d) : kind(k), data(d) {}
};

// Node, menu item, call-func and accelerometer events.
struct BasicScriptData {
    void* nativeObject;
    void* value;
    explicit BasicScriptData(void* object, void* v = nullptr) : nativeObject(object), value(v) {}
};

struct SchedulerScriptData {
    int32_t handler;
    float elapse;
    void* node;
    SchedulerScriptData(int32_t h, float e, void* n = nullptr) : handler(h), elapse(e), node(n) {}
};

struct TouchScriptData {
    int32_t actionType;
    void* nativeObject;
    Touch* touch;
    Event* event;
    TouchScriptData(int32_t type, void* object, Touch* t, Event* e)
        : actionType(type), nativeObject(object), touch(t), event(e) {}
};

struct TouchesScriptData {
    int32_t actionType;
    void* nativeObject;
    const std::vector<Touch*>& touches;
    Event* event;
    TouchesScriptData(int32_t type, void* object, const std::vector<Touch*>& list, Event* e)
        : actionType(type), nativeObject(object), touches(list), event(e) {}
};

struct KeypadScriptData {
    int32_t keyCode;
    void* nativeObject;
    KeypadScriptData(int32_t code, void* object) : keyCode(code), nativeObject(object) {}
};

// Named events of script-facing objects. Each text is copied with at most
// 64 bytes; a missing text is zero-filled.
struct CommonScriptData {
    int32_t handler;
    char eventName[64];
    Ref* eventSource;
    char eventSourceClassName[64];
    CommonScriptData(int32_t h, const char* name, Ref* source = nullptr, const char* className = nullptr);
};

// What the engine asks of a script engine. The order of the virtual
// operations is part of the contract.
class ScriptEngineProtocol {
public:
    ScriptEngineProtocol() = default;
    virtual ~ScriptEngineProtocol() = default;

    virtual int scriptKind() { return 0; }

    virtual void retainScriptObject(Ref* owner, Ref* target) {}
    virtual void rootScriptObject(Ref* target) {}
    virtual void releaseScriptObject(Ref* owner, Ref* target) {}
    virtual void unrootScriptObject(Ref* target) {}
    virtual void releaseAllChildrenRecursive(Node* node) {}
    virtual void releaseAllNativeRefs(Ref* owner) {}

    virtual void forgetObject(Ref* object) = 0;
    virtual void releaseHandler(int handler) {}
    virtual int copyHandler(int handler) { return -1; }
    virtual int runString(const char* code) = 0;
    virtual int runScriptFile(const char* fileName) = 0;
    virtual int runGlobalFunction(const char* functionName) = 0;
    virtual int dispatchScriptEvent(ScriptEvent* event) = 0;
    virtual bool reportAssert(const char* message) { return false; }

    virtual void setCalledFromScript(bool called) { _calledFromScript = called; }
    virtual bool isCalledFromScript() { return _calledFromScript; }

    virtual bool passConfigToScript(int type, const std::string& text) { return false; }

    virtual void rootObject(Ref* object) {}
    virtual void unrootObject(Ref* object) {}
    virtual void garbageCollect() {}

    // An object that is not reference counted (a singleton of the engine)
    // is being destroyed; `className` is its short class name. Its proxies
    // must read as null from now on.
    virtual void forgetPlainObject(void* object, const char* className) {}

    // A function that the script side of `holder` keeps under `name`, as
    // a callback of `owner` (which keeps the function for as long as it
    // lives): called with the sender and an event type, which a negative
    // number leaves out. Empty when the holder keeps none.
    using NamedCallback = std::function<void(Ref* sender, int eventType)>;
    virtual NamedCallback locateNamedCallback(Ref* holder, const std::string& name, Ref* owner) { return nullptr; }

private:
    bool _calledFromScript = false;
};

// Tells the installed script engine, if any, that the plain object goes.
void forgetPlainObjectInScripts(void* object, const char* className);

// Holds the one installed script engine, which it owns.
class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    static void destroyInstance();

    ScriptEngineProtocol* getScriptEngine() const { return _engine; }
    // Installs an engine; a different engine installed before is deleted.
    void setScriptEngine(ScriptEngineProtocol* engine);
    // Deletes the installed engine.
    void removeScriptEngine();

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();
    ScriptEngineProtocol* _engine = nullptr;
};

}  // namespace duroz2d

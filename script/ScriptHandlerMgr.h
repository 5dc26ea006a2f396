#pragma once
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/base/Ref.h"

struct lua_State;

namespace duroz2d {

class Node;

// Which Lua function (by handler id) handles which kind of event for which
// native object. Objects are keyed by address and not retained; an object's
// handlers go when the script engine is told the object died.
class ScriptHandlerMgr {
public:
    // Numbers shared with the scripts, which pass them as they are.
    enum class HandlerType : int {
        NODE_LIFECYCLE = 0,
        MENU_ITEM_TAP = 1,
        CALL_FUNC_ACTION = 2,
        LAYER_TOUCH = 4,
        LAYER_KEYPAD = 5,
        LAYER_ACCELEROMETER = 6,

        WEB_SOCKET_OPENED = 16,
        WEB_SOCKET_RECEIVED = 17,
        WEB_SOCKET_CLOSED = 18,
        WEB_SOCKET_FAILED = 19,

        CUSTOM_GL_DRAW = 20,

        HTTP_REQUEST_READY_STATE = 30,

        ARMATURE_CALLBACK = 35,
        EVENT_ACCELERATION = 36,
        EVENT_CUSTOM_LISTENER = 37,
        EVENT_KEY_DOWN = 38,
        EVENT_KEY_UP = 39,
        EVENT_TOUCH_BEGIN = 40,
        EVENT_TOUCH_MOVE = 41,
        EVENT_TOUCH_END = 42,
        EVENT_TOUCH_CANCEL = 43,
        EVENT_TOUCHES_BEGIN = 44,
        EVENT_TOUCHES_MOVE = 45,
        EVENT_TOUCHES_END = 46,
        EVENT_TOUCHES_CANCEL = 47,
        EVENT_MOUSE_PRESS = 48,
        EVENT_MOUSE_RELEASE = 49,
        EVENT_MOUSE_MOTION = 50,
        EVENT_MOUSE_WHEEL = 51,

        EVENT_FOCUS_CHANGE = 57,

        // Per-object types that only tie a handler id held by a native
        // callback to its object, so the id goes with the object.
        EVENT_CUSTOM_FIRST = 10000,
        EVENT_CUSTOM_ENDED = 11000,
    };

    using HandlerPair = std::pair<HandlerType, int>;
    using VecHandlerPairs = std::vector<HandlerPair>;

    static ScriptHandlerMgr* getInstance();
    static void dropInstance();

    virtual ~ScriptHandlerMgr();

    void setHandler(void* object, int handler, HandlerType type);
    void removeHandler(void* object, HandlerType type);
    int findHandler(void* object, HandlerType type) const;
    void removeObjectAllHandlers(void* object);
    HandlerType addSequencedHandler(void* object, int handler);
    // Forgets every entry without releasing a handler.
    void reset();

    // The object's pairs in insertion order (empty when it has none).
    VecHandlerPairs handlersOf(void* object) const;

private:
    ScriptHandlerMgr() = default;

    std::map<void*, VecHandlerPairs> _objectHandlers;
};

// A call-func action whose function reaches Lua; its Lua handler is kept by
// the handler manager under CALL_FUNC_ACTION and copied along with a clone.
class LuaCallFunc : public CallFuncN {
public:
    using HandlerFunction = std::function<void(void*, Node*)>;

    static LuaCallFunc* create(const HandlerFunction& func);
    bool initWithHandlerFunction(const HandlerFunction& func);

    void execute() override;
    LuaCallFunc* clone() const override;

    LuaCallFunc() = default;

private:
    HandlerFunction _functionLua;
};
DUROZ_REF_AT_OFFSET_ZERO(LuaCallFunc);

// Kept for scripts that name the type; does nothing.
class ScheduleHandlerDelegate : public Ref {
public:
    static ScheduleHandlerDelegate* create();

    ~ScheduleHandlerDelegate() override;
    virtual void onTick(float dt);
    void onScheduled(float dt);

    bool isUpdateSchedule() const { return _isUpdateSchedule; }
    void setUpdateSchedule(bool isUpdate) { _isUpdateSchedule = isUpdate; }

private:
    ScheduleHandlerDelegate() = default;
    bool _isUpdateSchedule = false;
};
DUROZ_REF_AT_OFFSET_ZERO(ScheduleHandlerDelegate);

// The Lua class "ScriptHandlerMgr"; returns 1.
int registerScriptHandlerMgr(lua_State* L);
void declareHandlerMgrTypes(lua_State* L);

}  // namespace duroz2d

// The armature animation's movement and frame events and the data
// manager's asynchronous load, each calling a Lua function kept under a
// wrapper of its own.
#include <string>

#include <tolua++.h>

#include "bindings/cc/ManualModule.h"
#include "bindings/ccs/Armature.bind.h"
#include "bindings/ccs/LuaArmatureWrapper.h"
#include "engine/base/Vector.h"
#include "engine/studio/ArmatureAnimation.h"
#include "engine/studio/ArmatureDataManager.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"

using duroz2d::LuaArmatureWrapper;
using duroz2d::Vector;

namespace {

// Both callbacks of the animation: the function stored under a new handler
// id, keyed by a new wrapper that every copy of the engine's callback
// holds (so it, and the function, last as long as the callback).
template <class MakeCallback>
int setAnimationCallback(lua_State* L, const char* luaName, const char* function, const char* countName,
                         MakeCallback install) {
    if (!L) {
        return 0;
    }
    auto* self = duroz2d::checkSelfNamed<durozstudio::ArmatureAnimation>(L, luaName, function);
    duroz2d::requireArgCount(L, duroz2d::WrongCount::Line, countName, 1);
    duroz2d::requireFunctionArg(L, 2, luaName);
    const int handler = duroz2d::refLuaFunction(L, 2);
    auto* wrapper = new LuaArmatureWrapper();
    wrapper->autorelease();
    Vector<LuaArmatureWrapper*> holder;
    holder.pushBack(wrapper);
    duroz2d::ScriptHandlerMgr::getInstance()->setHandler(wrapper, handler, duroz2d::kArmatureHandler);
    install(self, handler, holder);
    return 0;
}

}  // namespace

int lua_duroz2dx_ArmatureAnimation_setMovementEventCallFunc(lua_State* L) {
    return setAnimationCallback(
        L, "setMovementEventCallFunc", __func__,
        "'setMovementEventCallFunc' function of ArmatureAnimation",
        [](durozstudio::ArmatureAnimation* self, int handler, const Vector<LuaArmatureWrapper*>& holder) {
            self->setMovementEventCallFunc([handler, holder](durozstudio::Armature* armature,
                                                             durozstudio::MovementEventType type,
                                                             const std::string& movementID) {
                if (handler == 0 || holder.empty()) {
                    return;
                }
                duroz2d::ArmatureMovementEvent movement{armature, static_cast<int>(type), movementID};
                duroz2d::ArmatureEventData event{duroz2d::kArmatureMovementEvent, &movement};
                duroz2d::deliverArmatureEvent(holder.front(), &event);
            });
        });
}

int lua_duroz2dx_ArmatureAnimation_setFrameEventCallFunc(lua_State* L) {
    return setAnimationCallback(
        L, "setFrameEventCallFunc", __func__,
        "'setFrameEventCallFunc' function of ArmatureAnimation",
        [](durozstudio::ArmatureAnimation* self, int handler, const Vector<LuaArmatureWrapper*>& holder) {
            self->setFrameEventCallFunc([handler, holder](durozstudio::Bone* bone, const std::string& name,
                                                          int originFrameIndex, int currentFrameIndex) {
                if (handler == 0 || holder.empty()) {
                    return;
                }
                duroz2d::ArmatureFrameEvent frame{bone, name, originFrameIndex, currentFrameIndex};
                duroz2d::ArmatureEventData event{duroz2d::kArmatureFrameEvent, &frame};
                duroz2d::deliverArmatureEvent(holder.front(), &event);
            });
        });
}

int lua_duroz2dx_ArmatureDataManager_addArmatureFileInfoAsyncCallFunc(lua_State* L) {
    if (!L) {
        return 0;
    }
    constexpr const char* kLuaName = "addArmatureFileInfoAsync";
    auto* self = duroz2d::checkSelfNamed<durozstudio::ArmatureDataManager>(L, kLuaName, __func__);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2 && argc != 4) {
        // The function takes 2 or 4; the message names the first.
        duroz2d::raiseWrongCount(L, duroz2d::WrongCount::Line,
                                 "'addArmatureFileInfoAsync' function of ArmatureDataManager", argc, 2);
    }
    tolua_Error err;
    for (int index = 2; index <= argc; ++index) {
        if (!tolua_isstring(L, index, 0, &err)) {
            duroz2d::raiseCheckFailure(L, kLuaName, &err);
        }
    }
    duroz2d::requireFunctionArg(L, argc + 1, kLuaName);
    // tolua++ hands a nil path over as NULL: it is read as "" here.
    std::string paths[3];
    for (int index = 2; index <= argc; ++index) {
        paths[index - 2] = duroz2d::toStringOrEmpty(L, index, "");
    }
    const int handler = duroz2d::refLuaFunction(L, argc + 1);
    auto* wrapper = new LuaArmatureWrapper();
    wrapper->autorelease();
    duroz2d::ScriptHandlerMgr::getInstance()->setHandler(wrapper, handler, duroz2d::kArmatureHandler);
    const auto progress = static_cast<durozstudio::SEL_SCHEDULE>(&LuaArmatureWrapper::asyncLoadProgress);
    // The manager holds the wrapper until its last report.
    if (argc == 2) {
        self->addArmatureFileInfoAsync(paths[0], wrapper, progress);
    } else {
        self->addArmatureFileInfoAsync(paths[0], paths[1], paths[2], wrapper, progress);
    }
    return 0;
}

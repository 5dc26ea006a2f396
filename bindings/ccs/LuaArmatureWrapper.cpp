#include "bindings/ccs/LuaArmatureWrapper.h"

#include "script/LuaEngine.h"

namespace duroz2d {

int deliverArmatureEvent(void* key, ArmatureEventData* event) {
    ArmatureHandlerData data{key, event};
    return LuaEngine::instance()->handleTypedEvent(kArmatureHandler, &data);
}

void LuaArmatureWrapper::asyncLoadProgress(float percent) {
    if (ScriptHandlerMgr::getInstance()->findHandler(this, kArmatureHandler) == 0) {
        return;
    }
    ArmatureEventData event{kArmatureAsyncLoadEvent, &percent};
    deliverArmatureEvent(this, &event);
}

}  // namespace duroz2d

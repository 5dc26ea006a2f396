// "isIOS64bit" and "is64BitIOSDevice" of cc.Application: the desktop is
// no iOS device, so both answer false.
#include "bindings/cc/Application.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/host/Application.h"

using namespace duroz2d;

namespace {

int pushNotIOS64(lua_State* L, const char* wrapper, const char* debugName) {
    checkSelf<Application>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, debugName, 0);
    tolua_pushboolean(L, false);
    return 1;
}

}  // namespace

int lua_duroz2dx_Application_isIOS64bit(lua_State* L) {
    return pushNotIOS64(L, __func__, "cc.Application:isIOS64bit");
}

int lua_duroz2dx_Application_is64BitIOSDevice(lua_State* L) {
    return pushNotIOS64(L, __func__, "cc.Application:is64BitIOSDevice");
}

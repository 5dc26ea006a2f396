// "getAllTouches" of cc.GLView: the touches as an array.
#include "bindings/cc/GLView.bind.h"
#include "bindings/cc/ManualModule.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"

using namespace duroz2d;

int lua_duroz2dx_GLView_getAllTouches(lua_State* L) {
    auto* view = checkSelf<GLView>(L, __func__, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, "cc.GLView:getAllTouches", 0);
    pushObjectArray(L, view->getAllTouches(), "cc.Touch");
    return 1;
}

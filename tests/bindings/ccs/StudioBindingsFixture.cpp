#include "tests/bindings/ccs/StudioBindingsFixture.h"

#include "bindings/ModuleRegistrars.h"

namespace duroz2d {
namespace test {

void StudioBindingsFixture::SetUp() {
    CcBindingsFixture::SetUp();
    lua_duroz2dx_studio_openModule(L);
    lua_duroz2dx_ui_openModule(L);
}

}  // namespace test
}  // namespace duroz2d

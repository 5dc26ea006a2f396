#include "tests/bindings/network/NetworkBindingsFixture.h"

#include "engine/2d/Director.h"
#include "engine/network/HttpClient.h"
#include "bindings/ModuleRegistrars.h"
#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace test {

namespace {

int luaInsideFrame(lua_State* L) {
    lua_pushboolean(L, insideStepFrame());
    return 1;
}

}  // namespace

void NetworkBindingsFixture::SetUp() {
    CcBindingsFixture::SetUp();
    lua_duroz2dx_network_openModule(L);
    lua_register(L, "insideFrame", luaInsideFrame);
}

void NetworkBindingsFixture::TearDown() {
    // Requests still in flight are dropped before the state goes.
    network::HttpClient::destroyInstance();
    run("collectgarbage('collect')");
    CcBindingsFixture::TearDown();
    Director::destroyInstance();
}

bool NetworkBindingsFixture::stepUntil(const std::string& expression) {
    return stepFramesUntil([&] { return eval(expression) == "true"; });
}

}  // namespace test
}  // namespace duroz2d

#include "tests/services/ServiceScriptFixture.h"

#include "engine/base/AutoreleasePool.h"

namespace duroz2d {
namespace test {

int ServiceScriptFixture::freshKey() {
    static int next = 90000;
    return next++;
}

brinmar::ScriptCallback* ServiceScriptFixture::makeCallback(int id, const std::string& callFunction) {
    const int callKey = freshKey();
    const int releaseKey = freshKey();
    brinmar::ScriptCallback::registerScriptFunc(callKey, handlerOf(callFunction));
    brinmar::ScriptCallback::registerScriptFunc(releaseKey, handlerOf("function(id) record('released', id) end"));
    return brinmar::ScriptCallback::create(callKey, releaseKey, id);
}

void ServiceScriptFixture::drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

}  // namespace test
}  // namespace duroz2d

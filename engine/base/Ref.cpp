#include "engine/base/Ref.h"

#include <atomic>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"

namespace duroz2d {

namespace {
std::atomic<uint32_t> g_scriptIdCounter{0};

// Ids run from 1 to INT32_MAX and only then start again at 1.
int32_t nextScriptId() {
    uint32_t n = g_scriptIdCounter.fetch_add(1, std::memory_order_relaxed);
    return static_cast<int32_t>(n % static_cast<uint32_t>(INT32_MAX)) + 1;
}
}  // namespace

Ref::Ref() : _ID(nextScriptId()), _luaID(0), _referenceCount(1) {}

Ref::~Ref() {
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) {
        engine->forgetObject(this);
    }
}

void Ref::retain() {
    DUROZ_ASSERT(_referenceCount > 0, "reference count should be greater than 0");
    ++_referenceCount;
}

void Ref::release() {
    DUROZ_ASSERT(_referenceCount > 0, "reference count should be greater than 0");
    if (_referenceCount == 0) {
        return;
    }
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace duroz2d

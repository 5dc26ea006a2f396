#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "tests/support/Counted.h"
#include "tests/support/RecordingScriptEngine.h"

namespace duroz2d {
namespace {

using test::Counted;

struct Mixin {
    virtual ~Mixin() = default;
    int extra = 0;
};
struct RefFirst : public Ref, public Mixin {};
DUROZ_REF_AT_OFFSET_ZERO(RefFirst);
DUROZ_REF_AT_OFFSET_ZERO(Counted);
// A class listing the mixin first fails this check at compile time.
struct MixinFirst : public Mixin, public Ref {};
static_assert(!refIsAtOffsetZero<MixinFirst>(), "the check sees a Ref that is not first");

TEST(Ref, ReleaseToZeroDeletes) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2u);
    object->release();
    EXPECT_EQ(deaths, 0);
    object->release();
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, PoolDrainFreesUnretainedObjectOnly) {
    int deaths = 0;
    auto* loose = new Counted(&deaths);
    loose->autorelease();
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    kept->retain();
    EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(loose));

    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(PoolManager::getInstance()->isObjectInPools(kept));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, ObjectAutoreleasedDuringDrainWaitsForNextDrain) {
    int deaths = 0;
    struct Chain : public Counted {
        Chain(int* d, Counted* next) : Counted(d), _next(next) {}
        ~Chain() override { _next->autorelease(); }
        Counted* _next;
    };
    auto* second = new Counted(&deaths);
    (new Chain(&deaths, second))->autorelease();
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    pool->clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(pool->contains(second));
    pool->clear();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, ScriptIdsDistinctWhileAliveAndLuaIdStartsAtZero) {
    int deaths = 0;
    std::vector<Counted*> live;
    std::set<int32_t> ids;
    for (int i = 0; i < 1000; ++i) {
        live.push_back(new Counted(&deaths));
        EXPECT_EQ(live.back()->_luaID, 0);
        EXPECT_GT(live.back()->_ID, 0);
        ids.insert(live.back()->_ID);
    }
    EXPECT_EQ(ids.size(), live.size());
    for (Counted* object : live) {
        object->release();
    }
}

TEST(Ref, DestructorTellsTheScriptEngine) {
    auto* engine = new test::RecordingScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    int deaths = 0;
    auto* object = new Counted(&deaths);
    Ref* address = object;
    object->release();
    ASSERT_EQ(engine->forgotten.size(), 1u);
    EXPECT_EQ(engine->forgotten[0], address);
    ScriptEngineManager::getInstance()->removeScriptEngine();
    EXPECT_EQ(ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);
}

TEST(CommonScriptData, TextsAreCutAt64BytesAndZeroFilled) {
    std::string longName(80, 'x');
    CommonScriptData data(3, longName.c_str(), nullptr, nullptr);
    EXPECT_EQ(std::string(data.eventName, 64), std::string(64, 'x'));
    EXPECT_EQ(data.eventSourceClassName[0], '\0');
    EXPECT_EQ(data.eventSourceClassName[63], '\0');
}

}  // namespace
}  // namespace duroz2d

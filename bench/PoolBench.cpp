// 10,000 short-lived sprites from Lua, as effects make them: in waves of
// 100 made and put under one parent, then taken away again; the
// autoreleases drained after the 10,000. Once through the pool (MemoryPool:createSprite, collectNode),
// which hands the same sprites and proxies out again, and once made anew
// each time (VekSprite:create, removeFromParent), which the engine frees.
// The summary divides the pool's best time by the other's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <lua.hpp>

#include "bench/BestRunReporter.h"
#include "bindings/ModuleRegistrars.h"
#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/renderer/Texture2D.h"
#include "nodes/MemoryPool.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kWave = 100;

// The pool's loop and the plain one: (parent, count, wave) -> nothing.
constexpr const char* kPooled = R"(
local parent, n, wave = ...
local pool = MemoryPool:getInstance()
local made = {}
for _ = 1, n / wave do
    for i = 1, wave do
        local sprite = pool:createSprite("bench/icon.png")
        parent:addChild(sprite)
        made[i] = sprite
    end
    for i = 1, wave do
        pool:collectNode(made[i], true)
    end
end
)";
constexpr const char* kCreated = R"(
local parent, n, wave = ...
local made = {}
for _ = 1, n / wave do
    for i = 1, wave do
        local sprite = VekSprite:create("bench/icon.png")
        parent:addChild(sprite)
        made[i] = sprite
    end
    for i = 1, wave do
        made[i]:removeFromParent()
    end
end
)";

lua_State* scriptState() {
    static lua_State* L = [] {
        duroz2d::installBindingRegistrars();
        duroz2d::ScriptEngineManager::getInstance()->setScriptEngine(duroz2d::LuaEngine::instance());
        lua_State* state = duroz2d::LuaEngine::instance()->luaStack()->luaState();
        lua_pushvalue(state, LUA_GLOBALSINDEX);
        lua_brinmar_ui_registerModule(state);
        lua_settop(state, 0);
        // The sprites' frame: a texture of no GL name, as the tests make them.
        auto* texture = new duroz2d::Texture2D();
        texture->initWithCustomData(0, 32, 32, true, duroz2d::Size(32, 32), duroz2d::PixelFormat::RGBA8888);
        duroz2d::SpriteFrameCache::getInstance()->addSpriteFrame(
            duroz2d::SpriteFrame::createWithTexture(texture, duroz2d::Rect(0, 0, 32, 32)), "icon.png");
        texture->release();
        return state;
    }();
    return L;
}

void runLoop(benchmark::State& state, const char* source) {
    lua_State* L = scriptState();
    if (luaL_loadstring(L, source) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_settop(L, 0);
        return;
    }
    const int loop = lua_gettop(L);
    duroz2d::Node* parent = duroz2d::Node::create();
    parent->retain();
    duroz2d::LuaEngine::instance()->luaStack()->pushRef(parent, "cc.Node");
    const int parentIndex = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, loop);
        lua_pushvalue(L, parentIndex);
        lua_pushinteger(L, kSprites);
        lua_pushinteger(L, kWave);
        if (lua_pcall(L, 3, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        lua_gc(L, LUA_GCSTEP, 0);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    lua_settop(L, 0);
    parent->release();
    duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

void Pool_createSprite_collectNode(benchmark::State& state) { runLoop(state, kPooled); }
void VekSprite_create_removeFromParent(benchmark::State& state) { runLoop(state, kCreated); }

BENCHMARK(Pool_createSprite_collectNode)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(VekSprite_create_removeFromParent)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    duroz2d::bench::BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double pooled = reporter.bestNanoseconds("Pool_createSprite_collectNode");
    const double created = reporter.bestNanoseconds("VekSprite_create_removeFromParent");
    if (pooled > 0 && created > 0) {
        std::printf("\n%d sprites: pool %.2f ms, VekSprite:create %.2f ms, ratio %.2f (goal <= 0.5)\n", kSprites,
                    pooled / 1e6, created / 1e6, pooled / created);
    }
    duroz2d::brinmar::MemoryPool::destroyInstance();
    duroz2d::ScriptEngineManager::getInstance()->removeScriptEngine();
    return 0;
}

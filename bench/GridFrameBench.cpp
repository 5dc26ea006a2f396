// bench_grids [--plain N]... [--ripple N]... [--frames F] [--warmup W] [--image PATH]
//
// The time of one frame of N sprites on a node grid, moved by a Lua
// function every frame as those of bench_sprites are, in the simulator's
// window. With --ripple the node grid runs a Ripple3D of 32 x 24 cells
// (repeated for ever) over the whole window, so every frame draws the
// sprites into the grid's texture and the texture through the rippled
// mesh; with --plain the same scene without the effect. bench/love draws
// the same sprites into a Canvas shown through a 32 x 24 Mesh whose
// vertices it moves every frame (bench/love/grid.lua).
//
// For each N, one line:
//   grid KIND N frames F ms_per_frame T main_loop_ms M draw_calls D vertices V
// with KIND "plain" or "ripple"; T, M, D and V as in bench_sprites.
#include <cstdio>
#include <string>

#include <lua.hpp>

#include "bench/BenchWindow.h"
#include "bindings/ModuleRegistrars.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/renderer/Texture2D.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ToluaFix.h"

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kImageSize = 32;

// Builds the scene from Lua and schedules the motion; returns the scene
// and the scheduler entry.
constexpr const char* kSceneScript = R"lua(
local count, width, height, texture, ripple = ...
local scene = cc.Scene:create()
local node = cc.NodeGrid:create()
scene:addChild(node)
local sprites = {}
for i = 1, count do
    sprites[i] = cc.Sprite:createWithTexture(texture)
    node:addChild(sprites[i])
end
if ripple then
    local effect = cc.Ripple3D:create(2, {width = 32, height = 24}, {x = width / 2, y = height / 2}, 400, 4, 80)
    node:runAction(cc.RepeatForever:create(effect))
end
local frame = 0
local function move()
    frame = frame + 1
    for i = 1, count do
        sprites[i]:setPosition((i * 37 + frame) % width, (i * 53 + frame * 0.5) % height)
    end
end
return scene, cc.Director:getInstance():getScheduler():scheduleScriptFunc(move, 0, false)
)lua";

// Shows the scene of `count` sprites, with the ripple or without; returns
// the scheduler entry of its motion, 0 when the script failed.
unsigned int startScene(duroz2d::Texture2D* texture, int count, bool ripple) {
    lua_State* L = duroz2d::LuaEngine::instance()->luaStack()->luaState();
    lua_settop(L, 0);
    if (luaL_loadstring(L, kSceneScript) != 0) {
        std::fprintf(stderr, "bench_grids: %s\n", lua_tostring(L, -1));
        return 0;
    }
    lua_pushinteger(L, count);
    lua_pushinteger(L, kWidth);
    lua_pushinteger(L, kHeight);
    duroz2d::nativeObjectToLua(L, "cc.Texture2D", texture);
    lua_pushboolean(L, ripple);
    if (lua_pcall(L, 5, 2, 0) != 0) {
        std::fprintf(stderr, "bench_grids: %s\n", lua_tostring(L, -1));
        lua_settop(L, 0);
        return 0;
    }
    auto* scene = static_cast<duroz2d::Scene*>(tolua_tousertype(L, 1, nullptr));
    const auto entry = static_cast<unsigned int>(lua_tonumber(L, 2));
    lua_settop(L, 0);
    bench::showScene(scene);
    return entry;
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    bench::WindowOptions options;
    options.image = "/tmp/bench_grids.png";
    if (!bench::parseWindowOptions(argc, argv, {"plain", "ripple"}, &options)) {
        std::fprintf(stderr, "usage: %s [--plain N]... [--ripple N]... [--frames F] [--warmup W] [--image PATH]\n",
                     argv[0]);
        return 2;
    }
    if (!bench::writeRampDiscImage(options.image, kImageSize)) {
        std::fprintf(stderr, "bench_grids: cannot write %s\n", options.image.c_str());
        return 1;
    }
    const bench::Started started = bench::startWindow(argc, argv, "bench_grids", "Grid benchmark", options.image);
    if (!started.texture) {
        return 1;
    }
    duroz2d::Director* director = duroz2d::Director::getInstance();
    const auto run = [&](const char* kind, int count, bool ripple) {
        const unsigned int entry = startScene(started.texture, count, ripple);
        if (entry == 0) {
            return false;
        }
        const bench::FrameResult result = bench::runFrames(options.warmup, options.frames);
        director->getScheduler()->unscheduleScriptEntry(entry);
        bench::printFrameLine(std::string("grid ") + kind + " " + std::to_string(count), options.frames, result, true);
        return true;
    };
    if (options.counts.empty()) {
        options.counts = {{"plain", {1000}}, {"ripple", {1000}}};
    }
    for (const char* kind : {"plain", "ripple"}) {
        for (int count : options.counts[kind]) {
            if (!run(kind, count, std::string(kind) == "ripple")) {
                return 1;
            }
        }
    }
    bench::closeWindow();
    return 0;
}

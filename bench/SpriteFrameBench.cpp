// bench_sprites [--sprites N]... [--tiles N]... [--polygons N]... [--clipping N]...
//               [--rendertexture N]... [--frames F] [--warmup W] [--image PATH]
//
// The time of one frame of N sprites that a Lua function moves every frame,
// drawn in the simulator's window: the real desktop, a GL view over its
// window, the director's main loop called by the desktop's event loop with
// no wait between frames. The sprites share one texture, a PNG the
// benchmark writes to PATH first (bench/love draws the same file). The Lua
// function is a scheduled script function that calls setPosition(x, y) on
// every sprite, each pushed to Lua as a cc.Node.
//
// With --tiles, N static tiles instead: one game batch node in tile mode
// whose reuse sprite is stamped N times, at the places the sprites start
// from, and nothing moves (bench/love draws the same with one SpriteBatch).
//
// With --polygons, one draw node that a Lua function clears and refills
// every frame with N filled polygons of 50 points from Lua tables
// (drawPolygon without a border; bench/love draws the same points with
// love.graphics.polygon).
// With --clipping, N clipping nodes side by side, each showing 20 static
// sprites where its stencil sprite draws; with --rendertexture, one 960 x
// 640 render texture redrawn every frame with N static sprites and shown
// (bench/love draws the same with love.graphics.stencil and a Canvas).
//
// For each N, one line:
//   sprites N frames F ms_per_frame T main_loop_ms M draw_calls D vertices V
// (or "tiles N ..." for tiles, "polygons N ..." for polygons)
// T is the wall time from one frame to the next (the script, the visit, the
// drawing, the window's composition, the events in between); M the part of
// it inside Director::mainLoop; D and V are what the renderer counted in
// the last frame.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "bench/BenchWindow.h"
#include "bindings/ModuleRegistrars.h"
#include "desktop/Desktop.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/host/GLViewImpl.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "nodes/VekSprite.h"
#include "nodes/VekSpriteBatchNode.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "simulator/SimulatorWin.h"

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kImageSize = 32;

// Called once per frame; moves sprite i to a place of its own that shifts
// with the frame count, wrapped into the window (the same motion as
// bench/love/main.lua). Returns the scheduler entry.
constexpr const char* kMoveScript = R"lua(
local sprites, width, height = ...
local count = #sprites
local baseX, baseY = {}, {}
for i = 1, count do
    baseX[i] = (i * 37) % width
    baseY[i] = (i * 53) % height
end
local frame = 0
local function move(dt)
    frame = frame + 1
    local shift = frame * 0.5
    for i = 1, count do
        sprites[i]:setPosition((baseX[i] + frame) % width, (baseY[i] + shift) % height)
    end
end
return cc.Director:getInstance():getScheduler():scheduleScriptFunc(move, 0, false)
)lua";

// A disc with a soft edge and a colour ramp: straight alpha, so the sprites
// blend as a game's would.
bool writeImage(const std::string& path) {
    return bench::writeDiscImage(path, kImageSize, [](int x, int y, unsigned char* rgb) {
        rgb[0] = static_cast<unsigned char>(255 * x / (kImageSize - 1));
        rgb[1] = static_cast<unsigned char>(255 * y / (kImageSize - 1));
        rgb[2] = 200;
    });
}

// Calls the scene's script loaded below its three arguments, which returns
// its scheduler entry, then shows the scene; 0 when the script failed.
unsigned int startScene(lua_State* L, duroz2d::Scene* scene) {
    if (lua_pcall(L, 3, 1, 0) != 0) {
        std::fprintf(stderr, "bench_sprites: %s\n", lua_tostring(L, -1));
        lua_settop(L, 0);
        return 0;
    }
    const auto entry = static_cast<unsigned int>(lua_tonumber(L, -1));
    lua_settop(L, 0);
    bench::showScene(scene);
    return entry;
}

// A scene of `count` sprites of the texture, and the Lua function that moves
// them scheduled; returns the scheduler entry, 0 when the script failed.
unsigned int buildScene(duroz2d::Texture2D* texture, int count) {
    duroz2d::Scene* scene = duroz2d::Scene::create();
    lua_State* L = duroz2d::LuaEngine::instance()->luaStack()->luaState();
    lua_settop(L, 0);
    if (luaL_loadstring(L, kMoveScript) != 0) {
        std::fprintf(stderr, "bench_sprites: %s\n", lua_tostring(L, -1));
        return 0;
    }
    lua_createtable(L, count, 0);
    for (int i = 1; i <= count; ++i) {
        duroz2d::Sprite* sprite = duroz2d::Sprite::createWithTexture(texture);
        scene->addChild(sprite);
        duroz2d::nativeObjectToLua(L, "cc.Node", sprite);
        lua_rawseti(L, -2, i);
    }
    lua_pushinteger(L, kWidth);
    lua_pushinteger(L, kHeight);
    return startScene(L, scene);
}

// A scene of one tile-mode batch node with `count` tiles of the texture,
// each at the place sprite i starts from.
void buildTileScene(duroz2d::Texture2D* texture, int count) {
    using duroz2d::brinmar::VekSpriteBatchNode;
    duroz2d::Scene* scene = duroz2d::Scene::create();
    VekSpriteBatchNode* batch = VekSpriteBatchNode::createWithTexture(texture, count);
    batch->setTileMode(false);
    auto* frame = duroz2d::SpriteFrame::createWithTexture(texture, duroz2d::Rect(0, 0, kImageSize, kImageSize));
    duroz2d::brinmar::VekSprite* tile = batch->getReuseSpriteByFrame(frame);
    for (int i = 1; i <= count; ++i) {
        tile->setPosition(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight));
        batch->addChild(tile, 0, i - 1);
    }
    scene->addChild(batch);
    bench::showScene(scene);
}

// Polygon p of the refill: 50 points on a circle of radius 20 about a centre
// spread over the window, the same in bench/love.
constexpr const char* kPolygonScript = R"lua(
local count, width, height = ...
local polygons = {}
for p = 1, count do
    local cx, cy, poly = (p * 37) % width, (p * 53) % height, {}
    for i = 1, 50 do
        local a = (i - 1) / 50 * 2 * math.pi
        poly[i] = {x = cx + 20 * math.cos(a), y = cy + 20 * math.sin(a)}
    end
    polygons[p] = poly
end
local node = cc.DrawNode:create()
runnerScene:addChild(node)
local fill, border = {r = 0.8, g = 0.3, b = 0.2, a = 1}, {r = 0, g = 0, b = 0, a = 0}
return cc.Director:getInstance():getScheduler():scheduleScriptFunc(function()
    node:clear()
    for p = 1, count do
        node:drawPolygon(polygons[p], 50, fill, 0, border)
    end
end, 0, false)
)lua";

// `count` clipping nodes in a row of rows, each a 96 x 64 cell whose stencil
// (the sprite, scaled) covers its middle and whose 20 sprites spread over it.
void buildClippingScene(duroz2d::Texture2D* texture, int count) {
    duroz2d::Scene* scene = duroz2d::Scene::create();
    for (int c = 0; c < count; ++c) {
        duroz2d::Sprite* stencil = duroz2d::Sprite::createWithTexture(texture);
        stencil->setScale(2.0f);
        stencil->setPosition(48, 32);
        duroz2d::ClippingNode* clip = duroz2d::ClippingNode::create(stencil);
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(static_cast<float>((c % 10) * 96), static_cast<float>((c / 10) * 64 * 2 % kHeight));
        for (int i = 0; i < 20; ++i) {
            duroz2d::Sprite* sprite = duroz2d::Sprite::createWithTexture(texture);
            sprite->setPosition(static_cast<float>((i * 13) % 96), static_cast<float>((i * 29) % 64));
            clip->addChild(sprite);
        }
        scene->addChild(clip);
    }
    bench::showScene(scene);
}

// A window-sized render texture whose `count` sprites it redraws each frame.
void buildRenderTextureScene(duroz2d::Texture2D* texture, int count) {
    duroz2d::Scene* scene = duroz2d::Scene::create();
    duroz2d::RenderTexture* target = duroz2d::RenderTexture::create(kWidth, kHeight);
    target->setAutoDraw(true);
    target->setClearFlags(0x4000);  // the colour buffer
    target->setClearColor(duroz2d::Color4F(0, 0, 0, 1));
    target->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    for (int i = 1; i <= count; ++i) {
        duroz2d::Sprite* sprite = duroz2d::Sprite::createWithTexture(texture);
        // Children draw at the texture's node transform: relative to its middle.
        sprite->setPosition(static_cast<float>((i * 37) % kWidth - kWidth / 2),
                            static_cast<float>((i * 53) % kHeight - kHeight / 2));
        target->addChild(sprite);
    }
    scene->addChild(target);
    bench::showScene(scene);
}


// A scene of one draw node refilled from Lua every frame; returns the
// scheduler entry, 0 when the script failed.
unsigned int buildPolygonScene(int count) {
    duroz2d::Scene* scene = duroz2d::Scene::create();
    lua_State* L = duroz2d::LuaEngine::instance()->luaStack()->luaState();
    lua_settop(L, 0);
    duroz2d::nativeObjectToLua(L, "cc.Scene", scene);
    lua_setglobal(L, "runnerScene");
    if (luaL_loadstring(L, kPolygonScript) != 0) {
        std::fprintf(stderr, "bench_sprites: %s\n", lua_tostring(L, -1));
        return 0;
    }
    lua_pushinteger(L, count);
    lua_pushinteger(L, kWidth);
    lua_pushinteger(L, kHeight);
    return startScene(L, scene);
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    bench::WindowOptions options;
    options.image = "/tmp/bench_sprites.png";
    if (!bench::parseWindowOptions(argc, argv, {"sprites", "tiles", "polygons", "clipping", "rendertexture"},
                                   &options)) {
        std::fprintf(stderr,
                     "usage: %s [--sprites N]... [--tiles N]... [--polygons N]... [--clipping N]... "
                     "[--rendertexture N]... [--frames F] [--warmup W] [--image PATH]\n",
                     argv[0]);
        return 2;
    }
    if (!writeImage(options.image)) {
        std::fprintf(stderr, "bench_sprites: cannot write %s\n", options.image.c_str());
        return 1;
    }
    const bench::Started started = bench::startWindow(argc, argv, "bench_sprites", "Sprite benchmark", options.image);
    if (!started.texture) {
        return 1;
    }
    duroz2d::Director* director = duroz2d::Director::getInstance();
    duroz2d::Texture2D* texture = started.texture;
    if (options.counts.empty()) {
        options.counts["sprites"] = {1000, 10000};
    }
    // Runs the frames of the scene just built; `entry` is its scheduled
    // motion, stopped after them (0 for none).
    const auto report = [&](const char* kind, int count, unsigned int entry) {
        const bench::FrameResult result = bench::runFrames(options.warmup, options.frames);
        if (entry != 0) {
            director->getScheduler()->unscheduleScriptEntry(entry);
        }
        bench::printFrameLine(std::string(kind) + " " + std::to_string(count), options.frames, result, true);
    };
    for (int count : options.counts["sprites"]) {
        const unsigned int entry = buildScene(texture, count);
        if (entry == 0) {
            return 1;
        }
        report("sprites", count, entry);
    }
    for (int count : options.counts["tiles"]) {
        buildTileScene(texture, count);
        report("tiles", count, 0);
    }
    for (int count : options.counts["clipping"]) {
        buildClippingScene(texture, count);
        report("clipping", count, 0);
    }
    for (int count : options.counts["rendertexture"]) {
        buildRenderTextureScene(texture, count);
        report("rendertexture", count, 0);
    }
    for (int count : options.counts["polygons"]) {
        const unsigned int entry = buildPolygonScene(count);
        if (entry == 0) {
            return 1;
        }
        report("polygons", count, entry);
    }
    bench::closeWindow();
    return 0;
}

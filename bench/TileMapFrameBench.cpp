// bench_tilemaps [--frames F] [--warmup W] [--dir PATH]
//
// The time of one frame of a 256 x 256 map of 32-pixel tiles in two layers
// (a full ground layer and a sparse one above it) scrolled 2 pixels a frame,
// drawn in the simulator's window, once as a cc.TMXTiledMap and once as a
// ccexp.TMXTiledMap. The map file, its tileset image and the GIDs as text
// (for bench/love/tilemap.lua, which draws the same map as one SpriteBatch per
// layer) are written to PATH first. The map is loaded through the script
// engine's "cc" and "ccexp" bindings, as a game loads it.
//
// For each kind, one line:
//   map KIND frames F ms_per_frame T main_loop_ms M draw_calls D vertices V load_ms L
// L is the time the map's create took (the limit is 100 ms).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "bench/BenchWindow.h"
#include "bindings/ModuleRegistrars.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Base64.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "tests/support/TmxFixtures.h"

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kCells = 256;
constexpr int kTile = 32;
constexpr int kColumns = 8;  // the tileset: 8 x 8 tiles of 32 pixels

struct Options {
    int frames = 600;
    int warmup = 60;
    std::string dir = "/tmp/bench_tilemaps";
};

bool parseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--dir") {
            options->dir = argv[i + 1];
        } else if (name == "--frames" || name == "--warmup") {
            const int value = std::atoi(argv[i + 1]);
            if (value <= 0) {
                return false;
            }
            (name == "--frames" ? options->frames : options->warmup) = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// Tiles of a colour each, with a darker border so that scrolling shows.
bool writeTileset(const std::string& path) {
    const int side = kColumns * kTile;
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int tile = (y / kTile) * kColumns + x / kTile;
            const bool border = x % kTile == 0 || y % kTile == 0;
            unsigned char* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = static_cast<unsigned char>(border ? 20 : 40 + tile * 3);
            p[1] = static_cast<unsigned char>(border ? 20 : 200 - tile * 2);
            p[2] = static_cast<unsigned char>(border ? 20 : (tile * 37) % 256);
            p[3] = 255;
        }
    }
    duroz2d::Image image;
    return image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), side, side, 8) &&
           image.saveToFile(path, false);
}

std::vector<uint32_t> layerGids(bool sparse) {
    std::vector<uint32_t> gids(static_cast<size_t>(kCells) * kCells);
    uint32_t state = sparse ? 7u : 1u;
    for (uint32_t& gid : gids) {
        state = state * 1103515245u + 12345u;
        const uint32_t pick = (state >> 16) % (kColumns * kColumns);
        gid = sparse && (state >> 8) % 4 != 0 ? 0 : pick + 1;
    }
    return gids;
}

bool writeMap(const std::string& dir) {
    if (!duroz2d::FileUtils::getInstance()->createDirectory(dir) || !writeTileset(dir + "/tiles.png")) {
        return false;
    }
    const std::vector<uint32_t> ground = layerGids(false);
    const std::vector<uint32_t> above = layerGids(true);
    const std::string size = std::to_string(kCells);
    const std::string map = duroz2d::test::tmxMap(
        "orientation=\"orthogonal\" width=\"" + size + "\" height=\"" + size + "\" tilewidth=\"32\" tileheight=\"32\"",
        duroz2d::test::tmxTileset(1, "tiles.png", kTile, kTile, kColumns * kTile, kColumns * kTile) +
            duroz2d::test::tmxLayer("ground", kCells, kCells, ground, duroz2d::test::TmxData::Zlib) +
            duroz2d::test::tmxLayer("above", kCells, kCells, above, duroz2d::test::TmxData::Zlib));
    std::ofstream(dir + "/map.tmx", std::ios::binary) << map;
    std::ofstream text(dir + "/gids.txt", std::ios::binary);
    for (const auto* layer : {&ground, &above}) {
        for (size_t i = 0; i < layer->size(); ++i) {
            text << (i ? "," : "") << (*layer)[i];
        }
        text << "\n";
    }
    return static_cast<bool>(text);
}

// The map of the module ("cc" or "ccexp") from the file, in a new running
// scene; the time its create took in *loadMs. Null when it does not load.
duroz2d::Node* loadMap(const std::string& module, const std::string& file, double* loadMs) {
    lua_State* L = duroz2d::LuaEngine::instance()->luaStack()->luaState();
    lua_settop(L, 0);
    const std::string code = "local file = ... return " + module + ".TMXTiledMap:create(file)";
    luaL_loadstring(L, code.c_str());
    lua_pushstring(L, file.c_str());
    const auto start = std::chrono::steady_clock::now();
    const int status = lua_pcall(L, 1, 1, 0);
    *loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    duroz2d::Node* map = nullptr;
    if (status == 0 && lua_isuserdata(L, -1)) {
        map = *static_cast<duroz2d::Node**>(lua_touserdata(L, -1));
    }
    lua_settop(L, 0);
    if (!map) {
        return nullptr;
    }
    duroz2d::Scene* scene = duroz2d::Scene::create();
    scene->addChild(map);
    bench::showScene(scene);
    return map;
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: %s [--frames F] [--warmup W] [--dir PATH]\n", argv[0]);
        return 2;
    }
    std::unique_ptr<desktop::Desktop> desktop = desktop::createDesktop(argc, argv);
    desktop::Desktop::setInstance(desktop.get());
    duroz2d::ScriptEngineManager::getInstance()->setScriptEngine(duroz2d::LuaEngine::instance());
    if (!writeMap(options.dir)) {
        std::fprintf(stderr, "bench_tilemaps: cannot write the map into %s\n", options.dir.c_str());
        return 1;
    }
    duroz2d::FileUtils::getInstance()->addSearchPath(options.dir);
    if (!bench::openWindow("Tile map benchmark")) {
        std::fprintf(stderr, "bench_tilemaps: no window with an OpenGL 2.1 context\n");
        return 1;
    }
    for (const char* module : {"cc", "ccexp"}) {
        // Each kind loads the tileset image itself.
        duroz2d::Director::getInstance()->getTextureCache()->removeAllTextures();
        double loadMs = 0;
        duroz2d::Node* map = loadMap(module, options.dir + "/map.tmx", &loadMs);
        if (!map) {
            std::fprintf(stderr, "bench_tilemaps: the %s map does not load\n", module);
            return 1;
        }
        map->retain();
        const bench::FrameResult result = bench::runFrames(
            options.warmup, options.frames, [map](int frame) { map->setPosition(-2.0f * frame, 0); });
        map->removeFromParent();
        map->release();
        char loadField[40];
        std::snprintf(loadField, sizeof loadField, " load_ms %.1f", loadMs);
        bench::printFrameLine(std::string("map ") + module, options.frames, result, true, loadField);
    }
    bench::closeWindow();
    return 0;
}

// duroz-run-script [--frames N] FILE.lua
//
// Runs a script headless in the script engine with every binding module
// registered, on a headless 960 x 640 view, then steps N frames of 1/60 s
// (default 1); the global table "runner" lets the script touch the view
// (runner.touch(phase, id, x, y)), wait for real time to pass and read it
// (runner.sleep(seconds), runner.clock(): for sounds that play in real
// time). Lua print and the engine log go to
// standard output.
//
// The director runs a first scene, which the script finds in the global
// runnerScene: nodes added to it enter at once. After the last frame the
// director ends, so the scenes' exit and cleanup events reach the script's
// handlers too. Exits 0, or 1 when the script raised
// an error (printed with its traceback) or could not be loaded; 2 for a
// wrong command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "bindings/ModuleRegistrars.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/host/GLViewImpl.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "tools/common/HeadlessTool.h"

namespace {

// The scripts' message handler until they install their own: the error
// with its traceback.
int reportWithTraceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_pushstring(L, message ? message : luaL_typename(L, 1));
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    duroz2d::log("[LUA ERROR] %s", lua_tostring(L, -1));
    return 1;
}

// runner.touch(phase, id, x, y): a finger on the headless view, as the
// window would report it (frame pixels, origin top left); phase is
// "began", "moved", "ended" or "cancelled".
int injectTouch(lua_State* L) {
    using duroz2d::GLView;
    const char* phase = luaL_checkstring(L, 1);
    intptr_t id = static_cast<intptr_t>(luaL_checknumber(L, 2));
    float x = static_cast<float>(luaL_checknumber(L, 3));
    float y = static_cast<float>(luaL_checknumber(L, 4));
    GLView* view = duroz2d::Director::getInstance()->getOpenGLView();
    using Handler = void (GLView::*)(int, intptr_t[], float[], float[]);
    const std::pair<const char*, Handler> phases[] = {{"began", &GLView::handleTouchesBegin},
                                                      {"moved", &GLView::handleTouchesMove},
                                                      {"ended", &GLView::handleTouchesEnd},
                                                      {"cancelled", &GLView::handleTouchesCancel}};
    for (const auto& entry : phases) {
        if (std::string(entry.first) == phase) {
            (view->*entry.second)(1, &id, &x, &y);
            return 0;
        }
    }
    return luaL_error(L, "runner.touch: unknown phase '%s'", phase);
}

// runner.sleep(seconds): blocks the main thread for up to ten seconds.
int sleepSeconds(lua_State* L) {
    double seconds = luaL_checknumber(L, 1);
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds < 10 ? seconds : 10));
    }
    return 0;
}

// runner.clock(): seconds of a steady clock.
int clockSeconds(lua_State* L) {
    lua_pushnumber(L, std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    return 1;
}

void openRunnerTable(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"touch", injectTouch}, {"sleep", sleepSeconds}, {"clock", clockSeconds}, {nullptr, nullptr}};
    luaL_register(L, "runner", functions);
    lua_pop(L, 1);
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::tools::HeadlessArguments arguments;
    if (!duroz2d::tools::parseHeadlessArguments(argc, argv, 1, "FILE.lua", &arguments)) {
        return 2;
    }
    const long frames = arguments.frames;
    const char* script = arguments.target;

    using namespace duroz2d;
    tools::logToStandardOutput();
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(script, error);
    if (error || !std::filesystem::is_regular_file(path, error)) {
        std::fprintf(stderr, "duroz-run-script: cannot find %s\n", script);
        return 1;
    }

    Director* director = Director::getInstance();
    // Headless: the simulator's default frame, with its design size.
    GLView* view = GLViewImpl::createHeadless("duroz-run-script", Size(960, 640));
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    installBindingRegistrars();
    LuaEngine* engine = LuaEngine::instance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    lua_State* L = engine->luaStack()->luaState();
    registerBindingModules(L);
    // The game's service and scene-node classes, as the launch has them.
    lua_brinmar_engine_registerModule(L);
    lua_brinmar_engine_registerManual(L);
    lua_brinmar_ui_registerModule(L);
    lua_brinmar_ui_registerManual(L);
    lua_register(L, "__G__TRACKBACK__", reportWithTraceback);
    openRunnerTable(L);
    FileUtils::getInstance()->addSearchPath(path.parent_path().string());

    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->drawScene();  // the switch, so that the scene runs from the start
    engine->luaStack()->pushRef(scene, "cc.Scene");
    lua_setglobal(L, "runnerScene");

    engine->runScriptFile(path.string().c_str());
    const float frameTime = 1.0f / 60;
    for (long frame = 0; frame < frames && !director->isEndRequested(); ++frame) {
        director->stepFrame(frameTime);
    }
    // The scenes leave before the run stops.
    director->end();
    director->mainLoop();
    std::fflush(stdout);
    return tools::scriptErrorLogged() ? 1 : 0;
}

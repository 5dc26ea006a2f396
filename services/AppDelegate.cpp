#include "services/AppDelegate.h"

#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "script/LuaEngine.h"
#include "script/LuaModuleRegistrars.h"
#include "script/LuaStack.h"
#include "services/GameEngine.h"
#include "services/GameModuleRegistrars.h"

using duroz2d::brinmar::GameEngine;

namespace {

constexpr float kFrameInterval = 1.0f / 60;
const char* const kEntryScript = "engine.lua";

lua_State* scriptState() { return duroz2d::LuaEngine::instance()->luaStack()->luaState(); }

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

bool AppDelegate::onLaunch() {
    using namespace duroz2d;
    Director::getInstance()->setAnimationInterval(kFrameInterval);
    LuaEngine* engine = LuaEngine::instance();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    registerBindingModules(scriptState());
    GameEngine* game = GameEngine::getInstance();
    game->start();
    openGameUiModules();
    // Before the entry script, which may itself be enciphered.
    engine->luaStack()->setScriptCipher(bytesOf(_cipher.key), static_cast<int32_t>(_cipher.key.size()),
                                        bytesOf(_cipher.sign), static_cast<int32_t>(_cipher.sign.size()));
    return game->sendEvent(GameEngine::kEventLaunch, 0, kEntryScript);
}

void AppDelegate::onBackground() { GameEngine::getInstance()->sendEvent(GameEngine::kEventBackground, 0, nullptr); }

void AppDelegate::onForeground() { GameEngine::getInstance()->sendEvent(GameEngine::kEventForeground, 0, nullptr); }

void AppDelegate::prepareGLContextAttrs() {
    duroz2d::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    duroz2d::GLView::setGLContextAttrs(attrs);
}

int openGameUiModules() {
    lua_State* L = scriptState();
    duroz2d::runRegistrars(L, duroz2d::brinmar::installedGameRegistrars().ui);
    duroz2d::FileUtils* files = duroz2d::FileUtils::getInstance();
    files->addSearchPath("src/", false);
    files->addSearchPath("res/", false);
    return 0;
}

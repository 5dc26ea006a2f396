#include "services/GameEngine.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "script/LuaEngine.h"
#include "script/LuaModuleRegistrars.h"
#include "script/LuaStack.h"
#include "script/LuaValue.h"
#include "services/GameModuleRegistrars.h"
#include "services/PackagerManager.h"
#include "services/PluginSlot.h"
#include "services/ScriptCallback.h"

namespace duroz2d {
namespace brinmar {

namespace {

GameEngine* g_instance = nullptr;

lua_State* scriptState() { return LuaEngine::instance()->luaStack()->luaState(); }

// What each event does once the scripts have heard it. It touches nothing
// of the game engine, which a script may have destroyed while hearing it.
bool runNativeAction(int type, const char* text) {
    using DurozDenshion::SimpleAudioEngine;
    switch (static_cast<unsigned int>(type)) {
    case GameEngine::kEventLaunch:
        if (text) {
            LuaEngine::instance()->runScriptFile(text);
        }
        return true;
    case GameEngine::kEventExit:
        // No sound, stream worker or mixer thread outlives the game.
        SimpleAudioEngine::end();
        experimental::AudioEngine::end();
        return true;
    case GameEngine::kEventBackground:
        Director::getInstance()->stopAnimation();
        SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
        SimpleAudioEngine::getInstance()->pauseAllEffects();
        return true;
    case GameEngine::kEventForeground:
        Director::getInstance()->startAnimation();
        SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
        SimpleAudioEngine::getInstance()->resumeAllEffects();
        return true;
    default:
        return static_cast<unsigned int>(type) <= GameEngine::kEventLastAccepted;
    }
}

}  // namespace

GameEngine* GameEngine::getInstance() {
    if (!g_instance) {
        g_instance = new GameEngine();
    }
    return g_instance;
}

void GameEngine::destroyInstance() {
    GameEngine* instance = g_instance;
    // A script that ends the game engine again while hearing event 1 ends nothing twice.
    if (!instance || instance->_ending) {
        return;
    }
    instance->_ending = true;
    instance->sendEvent(kEventExit, 0, nullptr);
    delete instance;
    if (g_instance == instance) {
        g_instance = nullptr;
    }
}

GameEngine::GameEngine() : _packageManager(new PackagerManager()) {}

GameEngine::~GameEngine() {
    if (_keyboardListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_keyboardListener);
        _keyboardListener->release();
        _keyboardListener = nullptr;
    }
    delete _packageManager;
    _packageManager = nullptr;
    PluginSlot::destoryInstance();
    Director::getInstance()->end();
    if (_luaEventCallback) {
        ScriptCallback* callback = _luaEventCallback;
        _luaEventCallback = nullptr;
        callback->release();
    }
}

void GameEngine::start() {
    lua_State* L = scriptState();
    runRegistrars(L, installedGameRegistrars().engine);

    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](EventKeyboard::KeyCode code, duroz2d::Event*) {
        sendEvent(kEventKeyReleased, static_cast<int>(code), nullptr);
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Started again, it still hears each key once.
    if (_keyboardListener) {
        dispatcher->removeEventListener(_keyboardListener);
        _keyboardListener->release();
    }
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    _keyboardListener = listener;
    _keyboardListener->retain();
}

bool GameEngine::sendEvent(int type, int value, const char* text) {
    if (_luaEventCallback) {
        // Held across the call: the script may replace or clear the callback,
        // or end the game engine, while it hears the event.
        ScriptCallback* callback = _luaEventCallback;
        callback->retain();
        callback->invoke({LuaValue::fromInt(type), LuaValue::fromInt(value), LuaValue::fromString(text ? text : "")});
        callback->release();
    }
    return runNativeAction(type, text);
}

void GameEngine::registerLuaEventHandler(ScriptCallback* callback) {
    // The new one first, so registering the held callback again keeps it alive.
    if (callback) {
        callback->retain();
    }
    if (_luaEventCallback) {
        _luaEventCallback->release();
    }
    _luaEventCallback = callback;
}

PluginSlot* GameEngine::getPluginSlot() const { return PluginSlot::getInstance(); }

}  // namespace brinmar
}  // namespace duroz2d

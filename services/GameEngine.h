#pragma once

namespace duroz2d {

class EventListenerKeyboard;

namespace brinmar {

class PackagerManager;
class PluginSlot;
class ScriptCallback;

// The game's own service singleton: it owns the package manager, makes the
// game services scriptable, and turns the application's events into first
// a call of the scripts' event callback and then a fixed native action.
//
// Events: 0 launch (the text names the entry script, which is run), 1 exit
// (the audio engine ends), 2 background (animation stopped, sound paused),
// 3 foreground (animation started, sound resumed), 4 key released (the value
// is the key code); 5 to 7 are accepted without action, any other type is
// refused. The callback hears every event first, with its id, the type, the
// value and the text (a null text as ""), and cannot change what follows.
//
// Main thread only.
class GameEngine {
public:
    enum EventType {
        kEventLaunch = 0,
        kEventExit = 1,
        kEventBackground = 2,
        kEventForeground = 3,
        kEventKeyReleased = 4,
        kEventLastAccepted = 7,
    };

    // Made, with its package manager, on first use; not started.
    static GameEngine* getInstance();
    // Event 1 while everything is still in place, then the package manager,
    // the plugin slot and the director end, and the event callback goes
    // last. Does nothing when there is no instance, or while one is ending.
    static void destroyInstance();

    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // Once per process, by the launch: the game services become Lua globals
    // and released keys become event 4. Started again, it registers the
    // classes again but still hears each key once.
    void start();
    // False only for a type outside 0 to 7.
    bool sendEvent(int type, int value, const char* text);
    // Retained while held; null clears the one held.
    void registerLuaEventHandler(ScriptCallback* callback);

    PackagerManager* getPackageManager() const { return _packageManager; }
    PluginSlot* getPluginSlot() const;

private:
    GameEngine();
    ~GameEngine();

    PackagerManager* _packageManager;
    ScriptCallback* _luaEventCallback = nullptr;
    // Removed with the game engine, so no key release reaches it once it is gone.
    EventListenerKeyboard* _keyboardListener = nullptr;
    bool _ending = false;
};

}  // namespace brinmar
}  // namespace duroz2d

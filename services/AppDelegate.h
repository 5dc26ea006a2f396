#pragma once
#include "engine/host/Application.h"
#include "services/ScriptCipherSettings.h"

// The application object the engine calls back: at launch it puts the
// script side together (script engine, binding modules, game services, the
// game's scene-node classes, the search paths "src/" and "res/", the script
// cipher) and runs "engine.lua"; background and foreground become game
// engine events 2 and 3. Everything it starts lives in singletons.
class AppDelegate : public duroz2d::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // True whatever the entry script does: its faults are the script
    // engine's to report, and the main loop runs on.
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    void prepareGLContextAttrs() override;

    // Before the launch; the key is handed to the script stack only.
    void setScriptCipherSettings(const ScriptCipherSettings& settings) { _cipher = settings; }

private:
    ScriptCipherSettings _cipher;
};

// The game's scene-node classes as Lua globals, then the search paths
// "src/" and "res/" behind those already set. Always 0.
int openGameUiModules();

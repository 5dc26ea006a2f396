// The game's scene-node classes as Lua globals: the generated lists of
// bindings/game/ui (every class but the text field, then the text field by
// itself). Their sprites load in the background through the game's
// resource loader, which the first registration hands to them; the touch
// nodes hold the scripts' callbacks through the hooks installed here.
#include <lua.hpp>

#include "bindings/ModuleRegistrars.h"
#include "bindings/game_ui/GeneratedBindings.h"
#include "nodes/NodeScriptCallback.h"
#include "nodes/VekTextureLoader.h"
#include "services/ResAsyncLoader.h"
#include "services/ScriptCallback.h"

namespace {

class ResAsyncTextureLoader : public duroz2d::brinmar::VekTextureLoader {
public:
    void addTask(duroz2d::Node* target, const std::string& image, const Callback& callback) override {
        duroz2d::brinmar::ResAsyncLoader::getInstance()->addTask(target, nullptr, image.c_str(), callback);
    }
    void removeTask(duroz2d::Node* target) override {
        duroz2d::brinmar::ResAsyncLoader::getInstance()->removeTask(target);
    }
};

// The nodes keep and call the scripts' callbacks through these.
void installScriptCallbackHooks() {
    using duroz2d::brinmar::ScriptCallback;
    duroz2d::brinmar::ScriptCallbackHooks hooks;
    hooks.retain = [](ScriptCallback* callback) { callback->retain(); };
    hooks.release = [](ScriptCallback* callback) { callback->release(); };
    hooks.invoke = [](ScriptCallback* callback, const duroz2d::LuaValueList& values) {
        return callback->invoke(values);
    };
    duroz2d::brinmar::setScriptCallbackHooks(hooks);
}

}  // namespace

int lua_brinmar_ui_registerModule(lua_State* L) {
    static ResAsyncTextureLoader loader;
    if (!duroz2d::brinmar::getVekTextureLoader()) {
        duroz2d::brinmar::setVekTextureLoader(&loader);
    }
    installScriptCallbackHooks();
    return lua_brinmar_ui_registerSceneNodes(L);
}

int lua_brinmar_ui_registerManual(lua_State* L) { return lua_brinmar_ui_registerTextField(L); }

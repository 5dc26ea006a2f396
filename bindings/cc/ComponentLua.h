#pragma once
#include <cstdint>
#include <string>

#include "engine/2d/Component.h"

struct lua_State;

namespace duroz2d {

// A component whose behaviour is a Lua script file. The script runs once,
// when the component is made, and must return a table (its script object):
// the component calls the table's "update", "onEnter" and "onExit" when its
// owner node updates, enters or leaves the running scene, and the table's
// fields are copied into the class metatable that every "cc.ComponentLua"
// proxy shares, so scripts call them as methods of the component. The
// metatable is shared: a later component's field of the same name takes
// the place of an earlier one's (and of a bound function of that name).
//
// Script objects live in the Lua registry table "component" under the
// component's index, the decimal text of a counter that starts at 1 and is
// never reused; the destructor drops the entry.
//
// Main thread only.
class ComponentLua : public Component {
public:
    // The name a script can hand to the constructor: more than four
    // characters, so that the name adjustment of create has a suffix to
    // work on.
    using ScriptName = std::string;

    // Adjusts the name when no file of that name exists (".lua" becomes
    // ".luac", any other name has its last five characters replaced by
    // ".lua"), then builds the component, autoreleased. Null (with a line)
    // for a name of four characters or fewer.
    static ComponentLua* create(const std::string& scriptFileName);
    // Whether the constructor can take the name: more than four characters.
    static bool isUsableScriptName(const std::string& scriptFileName);

    // Loads and runs the script under exactly this name.
    explicit ComponentLua(const std::string& scriptFileName);
    ~ComponentLua() override;

    // Pushes the registry table "component" and above it this component's
    // script object (nil when it has none); returns null.
    void* getScriptObject() const;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    const std::string& getScriptFileName() const { return _scriptFileName; }
    bool isLoaded() const { return _loaded; }
    const std::string& getTableIndex() const { return _tableIndex; }

private:
    static lua_State* luaState();
    lua_State* liveState() const;
    static void createRegistryTable();
    static void resolveScriptFileName(std::string& scriptFileName);
    bool loadAndExecuteScript();
    void storeScriptTable();
    bool findScriptFunction(const char* functionName);
    void removeScriptTable();
    void pushComponent();

    std::string _scriptFileName;
    bool _loaded = false;
    std::string _tableIndex;
    lua_State* _state = nullptr;

    static int32_t s_index;
};
DUROZ_REF_AT_OFFSET_ZERO(ComponentLua);

}  // namespace duroz2d

namespace duroz2d {

// The reader of a ComponentLua::ScriptName parameter: a string as
// luaToStdString reads it, refused with a line when it is too short.
bool luaToComponentScriptName(lua_State* L, int lo, std::string* outValue, const char* funcName);

}  // namespace duroz2d

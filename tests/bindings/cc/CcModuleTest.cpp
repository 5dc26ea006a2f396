#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include <tolua++.h>

#include "bindings/ModuleRegistrars.h"
#include "engine/base/Event.h"
#include "engine/renderer/Texture2D.h"
#include "script/LuaTypeNames.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

// An object of no registered class: its proxy takes the type it is pushed as.
class Probe : public Ref {};

using CcModule = CcBindingsFixture;

struct Lineage {
    const char* cls;
    const char* base;  // "" for none
};

// Each class with its Lua base, among them the first and the last
// registered, the ones without a base and those whose base comes long before.
const Lineage kLineages[] = {
    {"Ref", ""},
    {"RenderState", "Ref"},
    {"Material", "RenderState"},
    {"Console", "Ref"},
    {"Node", "Ref"},
    {"Scene", "Node"},
    {"TransitionEaseScene", ""},
    {"TransitionMoveInB", "TransitionMoveInL"},
    {"TileMapAtlas", "AtlasNode"},
    {"Director", ""},
    {"Texture2D", "Ref"},
    {"CameraBackgroundColorBrush", "CameraBackgroundDepthBrush"},
    {"Event", "Ref"},
    {"EventMouse", "Event"},
    {"AutoPolygon", ""},
    {"Application", ""},
    {"TMXLayer", "SpriteBatchNode"},
    {"AsyncTaskPool", ""},
    {"EventAcceleration", "Event"},
    {"EventKeyboard", "Event"},
    {"Touch", "Ref"},
    {"GLViewImpl", "GLView"},
    {"Device", ""},
    {"Properties", ""},
    {"UserDefault", ""},
    {"PolygonInfo", ""},
    {"ParticleData", ""},
    {"EventTouch", "Event"},
    {"TMXMapInfo", ""},
    {"MenuItemAtlasFont", "MenuItemLabel"},
    {"Component", "Ref"},
    {"ComponentLua", "Component"},
    {"FileUtils", ""},
    {"Sprite", "Node"},
    {"TransitionSlideInR", "TransitionSlideInL"},
    {"Speed", "Action"},
    {"ShatteredTiles3D", "TiledGrid3DAction"},
};

TEST_F(CcModule, EveryClassHasItsLuaBase) {
    for (const Lineage& row : kLineages) {
        std::string cls = row.cls;
        std::string base = row.base;
        EXPECT_EQ(eval("type(cc." + cls + ")"), "table") << cls;
        // The class table is marked ".isclass" and its metatable is the class
        // metatable, whose metatable is the base's class metatable.
        EXPECT_EQ(eval("rawget(cc." + cls + ", '.isclass')"), "true") << cls;
        EXPECT_EQ(eval("rawequal(getmetatable(cc." + cls + "), debug.getregistry()['cc." + cls + "'])"), "true")
            << cls;
        std::string parent = base.empty() ? "nil" : "getmetatable(cc." + base + ")";
        EXPECT_EQ(eval("rawequal(getmetatable(getmetatable(cc." + cls + ")), " + parent + ")"),
                  base.empty() ? "false" : "true")
            << cls;
        // A proxy of the class is a kind of its base, and of "cc.Ref" only through a base.
        Probe probe;
        setGlobal("p", &probe, ("cc." + cls).c_str());
        EXPECT_EQ(eval("tolua.type(p)"), "cc." + cls);
        if (!base.empty()) {
            EXPECT_EQ(eval("tolua.iskindof(p, 'cc." + base + "')"), "true") << cls;
        }
        bool isRef = cls == "Ref" || !base.empty();
        EXPECT_EQ(eval("tolua.iskindof(p, 'cc.Ref')"), isRef ? "true" : "false") << cls;
        // "ccexp" registers a TMXLayer of its own later: the bare name is its.
        EXPECT_EQ(luaTypeByClassName[cls], (cls == "TMXLayer" ? "ccexp." : "cc.") + cls);
    }
}

TEST_F(CcModule, AllClassesAreThereAndThirteenHaveNoBase) {
    // A class table's metatable is the one tolua++ keeps under its Lua type
    // name. cc.GLNode joins the module from the gl registrar.
    ASSERT_EQ(run("classes, rootless = 0, 0\n"
                  "local registry = debug.getregistry()\n"
                  "for name, cls in pairs(cc) do\n"
                  "  local mt = getmetatable(cls)\n"
                  "  if name ~= 'GLNode' and rawget(cls, '.isclass') and rawequal(registry['cc.' .. name], mt) then\n"
                  "    classes = classes + 1\n"
                  "    local base = getmetatable(mt)\n"
                  "    local named = false\n"
                  "    for _, other in pairs(cc) do named = named or rawequal(getmetatable(other), base) end\n"
                  "    if not named then rootless = rootless + 1 end\n"
                  "  end\n"
                  "end"),
              "");
    expectValues({
        {"classes", "265"},
        {"rootless", "13"},
    });
}

TEST_F(CcModule, ClassTablesReachTheFunctionsOfTheirBases) {
    expectValues({
        {"rawequal(cc.Sprite.setPosition, cc.Node.setPosition)", "true"},
        {"rawget(cc.Sprite, 'setPosition')", "nil"},
        // Neither has a "new" of its own: the base's makes a base object.
        {"tolua.type(cc.CatmullRomTo:new())", "cc.CardinalSplineTo"},
        {"tolua.type(cc.CatmullRomBy:new())", "cc.CardinalSplineBy"},
    });
    // The base's statics refuse the subclass's class table.
    expectRaised({
        {"cc.GLViewImpl:getGLContextAttrs()", "error in function 'lua_duroz2dx_GLView_getGLContextAttrs'.\n"
                                              "     argument #1 is 'class cc.GLViewImpl'; 'cc.GLView' expected.\n"},
        {"cc.GLViewImpl:setGLContextAttrs({})", "error in function 'lua_duroz2dx_GLView_setGLContextAttrs'.\n"
                                                "     argument #1 is 'class cc.GLViewImpl'; 'cc.GLView' expected.\n"},
        // No "new" in the class or in cc.Ref.
        {"cc.GLView:new()", "attempt to call method 'new' (a nil value)"},
    });
}

TEST_F(CcModule, ClassesWithoutFunctionsExistForTheChecks) {
    for (const char* cls : {"ActionInstant", "TiledGrid3DAction", "EaseBounce", "EventAcceleration"}) {
        EXPECT_EQ(eval(std::string("type(cc.") + cls + ")"), "table") << cls;
    }
    Event event(Event::Type::ACCELERATION);
    setGlobal("e", &event, "cc.EventAcceleration");
    expectValues({
        {"e:getType()", "2"},
        {"e:stopPropagation():isStopped()", "true"},
    });
}

TEST_F(CcModule, AClassWithoutBaseIsNoRefForTheChecks) {
    Probe director;
    setGlobal("d", &director, "cc.Director");
    EXPECT_EQ(raised("cc.Ref.retain(d)"),
              "error in function 'lua_duroz2dx_Ref_retain'.\n"
              "     argument #1 is 'cc.Director'; 'cc.Ref' expected.\n");
    EXPECT_EQ(director.getReferenceCount(), 1u);
}

TEST_F(CcModule, BoundEngineClassesEnterTheirRunTimeType) {
    EXPECT_EQ(luaTypeByRttiName[typeid(Ref).name()], "cc.Ref");
    EXPECT_EQ(luaTypeByRttiName[typeid(Texture2D).name()], "cc.Texture2D");
    EXPECT_EQ(luaTypeByRttiName[typeid(Event).name()], "cc.Event");
    // An object pushed under its base's type is named after its own class.
    auto* texture = new Texture2D();
    texture->autorelease();
    setGlobal("t", texture, "cc.Ref");
    EXPECT_EQ(eval("tolua.type(t)"), "cc.Texture2D");
}

TEST_F(CcModule, AnExistingModuleTableIsKeptAndAnythingElseReplaced) {
    ASSERT_EQ(run("cc.mark = 'kept'"), "");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_duroz2dx_registerModule(L), 1);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
    expectValues({
        {"cc.mark", "kept"},
        {"type(cc.Touch.new)", "function"},
    });

    ASSERT_EQ(run("cc = 5"), "");
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_duroz2dx_registerModule(L), 1);
    lua_settop(L, 0);
    expectValues({
        {"type(cc)", "table"},
        {"type(cc.Texture2D)", "table"},
    });
}

TEST_F(CcModule, TheModuleGoesIntoTheTableOnTop) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "receiver");
    EXPECT_EQ(lua_duroz2dx_registerModule(L), 1);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
    EXPECT_EQ(eval("type(receiver.cc.Component.create)"), "function");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/cc/ManualModule.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"
#include "tests/script/ScriptBridgeFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Two classes under the fixture's cc.Node: cc.Widget, with instance
// functions, a static and a variable, and cc.FancyWidget, which overrides
// one instance function and hides the other behind a variable.
class Widget : public FakeNode {};
class FancyWidget : public Widget {};

// An instance function: checks argument 1 as the generated ones do.
int describeAs(lua_State* L, const char* type, const char* text) {
    void* self = nullptr;
    tolua_Error err;
    if (!readSelfUsertype(L, 1, type, &self, &err)) {
        tolua_error(L, "#ferror in function 'describe'.", &err);
    }
    lua_pushstring(L, text);
    return 1;
}

int widgetDescribe(lua_State* L) { return describeAs(L, "cc.Widget", "Widget describe"); }
int widgetSize(lua_State* L) { return describeAs(L, "cc.Widget", "Widget size"); }
int fancyDescribe(lua_State* L) { return describeAs(L, "cc.FancyWidget", "FancyWidget describe"); }

int widgetCreate(lua_State* L) {
    tolua_Error err;
    if (!isClassTableOf(L, 1, "cc.Widget", 0, &err)) {
        tolua_error(L, "#ferror in function 'test_Widget_create'.", &err);
    }
    lua_pushstring(L, "Widget create");
    return 1;
}

// Functions that only answer who they are.
template <const char* Text>
int answer(lua_State* L) {
    lua_pushstring(L, Text);
    return 1;
}
constexpr char kWidgetKind[] = "widget kind";
constexpr char kFancySize[] = "fancy size";
constexpr char kFancyAddChild[] = "FancyWidget addChild";

void registerWidgets(lua_State* L) {
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_beginmodule(L, "cc");
    tolua_usertype(L, "cc.Widget");
    tolua_usertype(L, "cc.FancyWidget");
    tolua_cclass(L, "Widget", "cc.Widget", "cc.Node", nullptr);
    tolua_beginmodule(L, "Widget");
    tolua_function(L, "describe", widgetDescribe);
    tolua_function(L, "size", widgetSize);
    tolua_function(L, "create", widgetCreate);
    tolua_variable(L, "kind", answer<kWidgetKind>, nullptr);
    tolua_endmodule(L);
    finishDeclaredClassRegistration(L, "Widget", "cc.Widget");
    tolua_cclass(L, "FancyWidget", "cc.FancyWidget", "cc.Widget", nullptr);
    tolua_beginmodule(L, "FancyWidget");
    tolua_function(L, "describe", fancyDescribe);
    tolua_variable(L, "size", answer<kFancySize>, nullptr);
    tolua_endmodule(L);
    finishDeclaredClassRegistration(L, "FancyWidget", "cc.FancyWidget");
    tolua_endmodule(L);
    tolua_endmodule(L);
}

struct Lookup {
    const char* expression;
    const char* result;
};

class ClassTables : public ScriptBridgeFixture {
protected:
    void SetUp() override {
        ScriptBridgeFixture::SetUp();
        registerWidgets(L);
        pushObject<Widget>("widget", "cc.Widget");
        pushObject<FancyWidget>("fancy", "cc.FancyWidget");
        ASSERT_EQ(run("registry = debug.getregistry()"), "");
    }

    template <class T>
    void pushObject(const char* global, const char* type) {
        T* object = make<T>();
        pushRefObject(L, object->_ID, &object->_luaID, object, type);
        setGlobal(global);
    }

    void expectLookups(std::initializer_list<Lookup> lookups) {
        for (const Lookup& lookup : lookups) {
            EXPECT_EQ(eval(lookup.expression), lookup.result) << lookup.expression;
        }
    }
};

TEST_F(ClassTables, AreMarkedTablesWhoseMetatableIsTheClassMetatable) {
    expectLookups({
        {"rawget(cc.Widget, '.isclass')", "true"},
        {"rawequal(getmetatable(cc.Widget), registry['cc.Widget'])", "true"},
        {"rawequal(getmetatable(cc.Node), registry['cc.Node'])", "true"},
        {"rawget(cc.Widget, 'describe')", "nil"},
        {"tolua.type(cc.Widget)", "class cc.Widget"},
        {"tolua.type(fancy)", "cc.FancyWidget"},
        {"tolua.iskindof(fancy, 'cc.Widget')", "true"},
        {"tolua.iskindof(fancy, 'cc.Node')", "true"},
        {"tolua.iskindof(widget, 'cc.FancyWidget')", "false"},
        {"tolua.iskindof(cc.FancyWidget, 'cc.Widget')", "false"},
    });
}

TEST_F(ClassTables, LookupsOnProxiesAndClassTablesWalkTheClassChain) {
    ASSERT_EQ(run("wrapped = setmetatable({['.c_instance'] = fancy}, {__index = cc.FancyWidget})"), "");
    expectLookups({
        // A class's own function, and one it overrides.
        {"widget:describe()", "Widget describe"},
        {"fancy:describe()", "FancyWidget describe"},
        {"rawequal(cc.FancyWidget.describe, rawget(registry['cc.FancyWidget'], 'describe'))", "true"},
        // A base's function, from a proxy and from a class table.
        {"fancy:addChild()", "native addChild"},
        {"rawequal(cc.FancyWidget.addChild, rawget(registry['cc.Node'], 'addChild'))", "true"},
        {"rawequal(cc.FancyWidget.create, cc.Widget.create)", "true"},
        {"rawequal(registry['cc.FancyWidget'].addChild, rawget(registry['cc.Node'], 'addChild'))", "true"},
        // A variable getter of the class or a base.
        {"widget.kind", "widget kind"},
        {"fancy.kind", "widget kind"},
        {"cc.FancyWidget.kind", "widget kind"},
        // A subclass's variable hides a base's function of the same name.
        {"widget:size()", "Widget size"},
        {"fancy.size", "fancy size"},
        {"cc.FancyWidget.size", "fancy size"},
        // What no class of the chain has.
        {"fancy.nothing", "nil"},
        {"fancy[1]", "nil"},
        {"cc.FancyWidget.nothing", "nil"},
        // A Lua class over a class table, its instances tolua++ table instances.
        {"wrapped:describe()", "FancyWidget describe"},
        {"wrapped:addChild()", "native addChild"},
        // The static check takes the class table and the class metatable of
        // exactly its class.
        {"cc.Widget:create()", "Widget create"},
        {"registry['cc.Widget']:create()", "Widget create"},
        // A script's own marked table over the class metatable passes too.
        {"setmetatable({['.isclass'] = true}, registry['cc.Widget']):create()", "Widget create"},
    });
    EXPECT_EQ(eval("select(2, pcall(cc.Widget.create, setmetatable({}, registry['cc.Widget'])))"),
              "error in function 'test_Widget_create'.\n"
              "     argument #1 is 'table'; 'cc.Widget' expected.\n");
    // A static reached through a subclass's class table refuses it.
    EXPECT_EQ(eval("select(2, pcall(cc.FancyWidget.create, cc.FancyWidget))"),
              "error in function 'test_Widget_create'.\n"
              "     argument #1 is 'class cc.FancyWidget'; 'cc.Widget' expected.\n");
}

TEST_F(ClassTables, APeerFieldComesBeforeTheClassFunctions) {
    ASSERT_EQ(run("assert(widget:describe())\n"
                  "widget.describe = function() return 'peer describe' end\n"
                  "widget.kind = 'peer kind'"),
              "");
    expectLookups({
        {"widget:describe()", "peer describe"},
        {"widget.kind", "peer kind"},
        {"rawget(registry['cc.Widget'], 'kind')", "nil"},
        {"fancy:describe()", "FancyWidget describe"},
    });
}

TEST_F(ClassTables, FunctionsAssignedAfterTheFirstLookupAreFound) {
    // Each change comes after lookups that built the classes' tables.
    const struct {
        const char* change;
        std::vector<Lookup> after;
    } cases[] = {
        // A new function lands in the class metatable, for the class and its subclasses.
        {"cc.Widget.greet = function() return 'greet' end",
         {{"fancy:greet()", "greet"},
          {"rawget(cc.Widget, 'greet')", "nil"},
          {"rawget(registry['cc.Widget'], 'greet') ~= nil", "true"}}},
        // A base's function replaced after the subclass's table was built.
        {"cc.Node.addChild = function() return 'script addChild' end",
         {{"fancy:addChild()", "script addChild"},
          {"cc.FancyWidget.addChild()", "script addChild"},
          {"tolua.getcfunction(cc.Node, 'addChild')()", "native addChild"}}},
        // Through a subclass's metatable, into that metatable.
        {"registry['cc.FancyWidget'].wave = function() return 'wave' end",
         {{"fancy:wave()", "wave"}, {"rawget(registry['cc.Widget'], 'wave')", "nil"}, {"widget.wave", "nil"}}},
        // An override a subclass gets after its table was built.
        {"cc.FancyWidget.describe = function() return 'script describe' end",
         {{"fancy:describe()", "script describe"}, {"widget:describe()", "Widget describe"}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("assert(fancy:describe() and fancy:addChild() and widget:describe() and cc.FancyWidget.addChild)"),
                  "");
        ASSERT_EQ(run(c.change), "") << c.change;
        for (const Lookup& lookup : c.after) {
            EXPECT_EQ(eval(lookup.expression), lookup.result) << c.change << " then " << lookup.expression;
        }
    }
}

TEST_F(ClassTables, AnExtensionRegistrarOverridesAfterTheFirstLookup) {
    ASSERT_EQ(eval("fancy:addChild()"), "native addChild");
    addManualFunctions(L, "cc.FancyWidget", {{"addChild", answer<kFancyAddChild>}});
    expectLookups({
        {"fancy:addChild()", "FancyWidget addChild"},
        {"cc.FancyWidget:addChild()", "FancyWidget addChild"},
        {"widget:addChild()", "native addChild"},
    });
}

TEST_F(ClassTables, RegisteringAClassAgainKeepsItsClassTableWorking) {
    ASSERT_EQ(run("old = cc.FancyWidget\nassert(fancy:describe())"), "");
    registerWidgets(L);
    expectLookups({
        {"rawget(cc.FancyWidget, '.isclass')", "true"},
        {"rawequal(getmetatable(cc.FancyWidget), registry['cc.FancyWidget'])", "true"},
        {"fancy:describe()", "FancyWidget describe"},
        {"rawequal(old.describe, cc.FancyWidget.describe)", "true"},
    });
}

// Proxies of cc.Sprite and cc.Layer, classes without variables, whose
// lookups the VM answers while they have no peer.
class PeerlessProxies : public ClassTables {
protected:
    void SetUp() override {
        ClassTables::SetUp();
        sprite = make<FakeSprite>();
        pushRefObject(L, sprite->_ID, &sprite->_luaID, sprite, "cc.Sprite");
        setGlobal("sprite");
        pushObject<FakeSprite>("other", "cc.Sprite");
        pushObject<FakeLayer>("layer", "cc.Layer");
        ASSERT_EQ(run("assert(sprite:addChild() and other:addChild() and layer:addChild())"), "");
    }

    FakeSprite* sprite = nullptr;
};

TEST_F(PeerlessProxies, AnswerAsTheClassChainDoes) {
    ASSERT_EQ(run("sprite2 = sprite"), "");
    expectLookups({
        {"sprite:addChild()", "native addChild"},
        {"rawequal(sprite.addChild, rawget(registry['cc.Node'], 'addChild'))", "true"},
        {"rawequal(sprite.__index, rawget(registry['cc.Sprite'], '__index'))", "true"},
        {"sprite.nothing", "nil"},
        {"sprite[1]", "nil"},
        {"sprite['1']", "nil"},
        {"tolua.type(sprite)", "cc.Sprite"},
        {"tolua.iskindof(sprite, 'cc.Node')", "true"},
        {"tolua.iskindof(sprite, 'cc.Layer')", "false"},
        {"tolua.getcfunction(sprite, 'addChild')()", "native addChild"},
        {"sprite == sprite2", "true"},
        {"sprite == other", "false"},
        // The VM's own lookup: an answer table over the class metatable.
        {"type(getmetatable(sprite).__index)", "table"},
        {"rawequal(getmetatable(getmetatable(sprite)), registry['cc.Sprite'])", "true"},
        // A class with a variable getter keeps its index event.
        {"type(getmetatable(widget).__index)", "function"},
    });
}

TEST_F(PeerlessProxies, FindFunctionsAddedAfterTheirFirstLookup) {
    const struct {
        const char* change;
        Lookup after;
    } cases[] = {
        {"cc.Sprite.wave = function() return 'wave' end", {"sprite:wave()", "wave"}},
        {"cc.Node.addChild = function() return 'script addChild' end", {"sprite:addChild()", "script addChild"}},
        // Stored straight into a base's metatable under a new name.
        {"rawset(registry['cc.Node'], 'jump', function() return 'jump' end)", {"layer:jump()", "jump"}},
        {"rawset(registry['cc.Sprite'], 'spin', function() return 'spin' end)", {"layer.spin", "nil"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.change), "") << c.change;
        EXPECT_EQ(eval(c.after.expression), c.after.result) << c.change;
    }
    addManualFunctions(L, "cc.Layer", {{"addChild", answer<kFancyAddChild>}});
    EXPECT_EQ(eval("layer:addChild()"), "FancyWidget addChild");
    EXPECT_EQ(eval("other:addChild()"), "script addChild");
}

TEST_F(PeerlessProxies, APeerFieldOverridesTheClassFromThen) {
    const char* const peers[] = {
        "sprite.addChild = function() return 'peer addChild' end",
        "tolua.setpeer(sprite, {addChild = function() return 'peer addChild' end})",
    };
    for (const char* peer : peers) {
        ASSERT_EQ(run("tolua.setpeer(sprite, nil)"), "");
        ASSERT_EQ(eval("sprite:addChild()"), "native addChild") << peer;
        ASSERT_EQ(run(peer), "") << peer;
        EXPECT_EQ(eval("sprite:addChild()"), "peer addChild") << peer;
        EXPECT_EQ(eval("other:addChild()"), "native addChild") << peer;
        EXPECT_EQ(eval("tolua.type(sprite)"), "cc.Sprite") << peer;
        EXPECT_EQ(eval("rawequal(getmetatable(sprite), registry['cc.Sprite'])"), "true") << peer;
    }
    // Pushed again, as its own class or as a base, it keeps its peer.
    for (const char* type : {"cc.Sprite", "cc.Node"}) {
        pushPinnedUsertype(L, sprite, type);
        setGlobal("again");
        EXPECT_EQ(eval("rawequal(again, sprite) and again:addChild()"), "peer addChild") << type;
    }
    ASSERT_EQ(run("tolua.setpeer(sprite, nil)"), "");
    EXPECT_EQ(eval("sprite:addChild()"), "native addChild");
    EXPECT_EQ(eval("tolua.getpeer(sprite)"), "nil");
}

TEST_F(PeerlessProxies, APeerSurvivesAPushAsAMoreDerivedClass) {
    FakeSprite* object = make<FakeSprite>();
    pushPinnedUsertype(L, object, "cc.Node");
    setGlobal("node");
    ASSERT_EQ(run("assert(node:addChild() == 'native addChild')\n"
                  "node.addChild = function() return 'peer addChild' end"),
              "");
    pushPinnedUsertype(L, object, "cc.Sprite");
    setGlobal("same");
    expectLookups({{"tolua.type(node)", "cc.Sprite"}, {"same:addChild()", "peer addChild"}});
}

TEST_F(PeerlessProxies, KeepTheSelfCheckAndItsErrorTexts) {
    // Each check is made twice: the second one meets what the first one
    // remembered of the argument's metatable.
    for (int round = 0; round < 2; ++round) {
        expectLookups({
            {"fancy:describe()", "FancyWidget describe"},
            {"cc.Widget.describe(fancy)", "Widget describe"},
            {"select(2, pcall(cc.Widget.describe, sprite))",
             "error in function 'describe'.\n     argument #1 is 'cc.Sprite'; 'cc.Widget' expected.\n"},
            {"select(2, pcall(cc.FancyWidget.describe, widget))",
             "error in function 'describe'.\n     argument #1 is 'cc.Widget'; 'cc.FancyWidget' expected.\n"},
            {"select(2, pcall(cc.Widget.describe, cc.Widget))",
             "error in function 'describe'.\n     argument #1 is 'class cc.Widget'; 'cc.Widget' expected.\n"},
            {"select(2, pcall(cc.Widget.create, sprite))",
             "error in function 'test_Widget_create'.\n     argument #1 is 'cc.Sprite'; 'cc.Widget' expected.\n"},
            {"cc.Widget:create()", "Widget create"},
        });
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

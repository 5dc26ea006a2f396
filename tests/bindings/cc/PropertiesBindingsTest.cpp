#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {
namespace {

const char kScene[] = R"(title = Level one
$speed = 4
scene level1
{
    gravity = 0, -9.8
    speed = ${speed}
    enemy bat { hp = 3 }
    enemy rat : bat { bite = true }
}
)";

class PropertiesBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        path = dir.write("level.scene", kScene);
        lua_pushstring(L, path.c_str());
        lua_setglobal(L, "path");
        ASSERT_EQ(run("root = cc.Properties:createNonRefCounted(path); scene = root:getNamespace('level1')"), "");
    }
    void TearDown() override {
        run("root = nil; scene = nil; collectgarbage(); collectgarbage()");
        FileUtils::destroyInstance();
        CcBindingsFixture::TearDown();
    }

    TempDir dir;
    std::string path;
};

TEST_F(PropertiesBindings, ScriptsReadNamespacesAndValues) {
    expectValues({
        {"tolua.type(root)", "cc.Properties"},
        {"cc.Properties.new", "nil"},
        {"root:getString('title')", "Level one"},
        {"root:getNamespace()", ""},
        {"scene:getNamespace()", "scene"},
        {"scene:getId()", "level1"},
        {"root:getId()", "nil"},
        {"scene:getType('gravity')", "3"},
        {"scene:getFloat('speed')", "4"},
        {"scene:getInt('speed')", "4"},
        {"scene:getLong('speed')", "4"},
        {"scene:getType('none')", "0"},
        {"scene:getNamespace('rat'):getBool('bite')", "true"},
        {"scene:getNamespace('rat'):getInt('hp')", "3"},
        {"scene:getNamespace('enemy', true):getId()", "bat"},
        {"root:getNamespace('rat', false, false)", "nil"},
        {"root:getVariable('speed')", "4"},
        {"root:getVariable('none', 'd')", "d"},
        {"root:getVariable('none')", "nil"},
        {"root:exists('title')", "true"},
        {"root:setString('title', 'Two')", "true"},
        {"root:getString('title')", "Two"},
        {"root:setVariable('speed', '5') == root", "true"},
        {"scene:getString('speed')", "5"},
        {"cc.Properties:createNonRefCounted(path .. '#level1/rat'):getInt('hp')", "3"},
        {"cc.Properties:createNonRefCounted('missing.scene')", "nil"},
    });
}

TEST_F(PropertiesBindings, IterationFollowsTheFile) {
    ASSERT_EQ(run("names = {} repeat local n = scene:getNextProperty() names[#names + 1] = n and (n .. '=' .. "
                  "scene:getString()) until not n"),
              "");
    EXPECT_EQ(eval("table.concat(names, ';')"), "gravity=0, -9.8;speed=4");
    expectValues({
        {"scene:getNextNamespace():getId()", "bat"},
        {"scene:getNextNamespace():getId()", "rat"},
        {"scene:getNextNamespace()", "nil"},
        {"scene:rewind() == scene", "true"},
        {"scene:getNextNamespace():getId()", "bat"},
    });
}

// Out objects have no Lua class: nil passes with a warning and the boolean
// still comes back; any other value is refused.
TEST_F(PropertiesBindings, OutObjectsAcceptOnlyNil) {
    logs.clear();
    EXPECT_EQ(eval("scene:getVec2('gravity', nil)"), "true");
    EXPECT_TRUE(logs.contains("Warning: cc.Properties:getVec2 argument 3 is invalid native object(nullptr)"));
    expectValues({
        {"scene:getVec3('gravity', nil)", "false"},
        {"scene:getColor('gravity', nil)", "false"},
        {"scene:getMat4('gravity', nil)", "false"},
        {"scene:getQuaternionFromAxisAngle('gravity', nil)", "false"},
        {"cc.Properties:parseVec2('1, 2', nil)", "true"},
        {"cc.Properties:parseVec3('1, 2', nil)", "false"},
        {"cc.Properties:parseVec4('1, 2, 3, 4', nil)", "true"},
        {"cc.Properties:parseColor('#ffeeddcc', nil)", "true"},
        {"cc.Properties:parseAxisAngle('0, 0, 1, 90', nil)", "true"},
    });
}

TEST_F(PropertiesBindings, MisuseEndsInTheStandardMessages) {
    expectRaised({
        {"scene:getVec2('gravity', {})", "invalid arguments in function 'lua_duroz2dx_Properties_getVec2'"},
        {"scene:getPath('a', 'b')", "invalid arguments in function 'lua_duroz2dx_Properties_getPath'"},
        {"scene:getPath('a')", "cc.Properties:getPath has wrong number of arguments: 1, was expecting 2 \n"},
        {"scene:getNamespace({})", "cc.Properties:getNamespace has wrong number of arguments: 1, was expecting 1 \n"},
        {"scene:getBool('a', 'b')", "invalid arguments in function 'lua_duroz2dx_Properties_getBool'"},
        {"scene:getVariable()", "cc.Properties:getVariable has wrong number of arguments: 0, was expecting 1 \n"},
        {"scene:getString(1, 2, 3)", "cc.Properties:getString has wrong number of arguments: 3, was expecting 0 \n"},
        {"cc.Properties:parseColor('#fff')", "cc.Properties:parseColor has wrong number of arguments: 1, was expecting 2"},
        {"cc.Properties:parseVec2('1')", "cc.Properties:parseVec2 has wrong number of arguments: 1, was expecting 2\n "},
        {"cc.Properties:createNonRefCounted()", "cc.Properties:createNonRefCounted has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.Properties:createNonRefCounted({})", "invalid arguments in function 'lua_duroz2dx_Properties_createNonRefCounted'"},
        {"cc.Properties.exists(1, 'a')", "error in function 'lua_duroz2dx_Properties_exists'.\n     argument #1 is 'number'; 'cc.Properties' expected.\n"},
    });
}

// A namespace's proxy holds its root: dropping the root's proxy frees
// nothing while the namespace is in use, and everything once it is not.
TEST_F(PropertiesBindings, ANamespaceOutlivesItsRootsProxy) {
    ASSERT_EQ(run("rat = scene:getNamespace('rat'); weak = setmetatable({root}, {__mode = 'v'})"
                  "; root = nil; scene = nil; collectgarbage(); collectgarbage()"),
              "");
    expectValues({
        {"weak[1] ~= nil", "true"},
        {"rat:getInt('hp')", "3"},
        {"rat:getNamespace()", "enemy"},
    });
    // A proxy with a finalizer takes a cycle to go, and its link one more.
    ASSERT_EQ(run("rat = nil; for i = 1, 4 do collectgarbage() end"), "");
    EXPECT_EQ(eval("weak[1]"), "nil") << "the root goes with its last namespace";
}

// Hostile files give nil and a line with the file and line number.
TEST_F(PropertiesBindings, HostileFilesGiveNilAndALine) {
    dir.write("stray.scene", "a = 1\n}\n");
    dir.write("open.scene", "space {\n");
    logs.clear();
    expectValues({
        {"cc.Properties:createNonRefCounted((path:gsub('level', 'stray')))", "nil"},
        {"cc.Properties:createNonRefCounted((path:gsub('level', 'open')))", "nil"},
    });
    EXPECT_TRUE(logs.contains("stray.scene:2: a '}' closes no namespace"));
    EXPECT_TRUE(logs.contains("open.scene:1: the namespace 'space' opened here is not closed"));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

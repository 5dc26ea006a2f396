#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {
namespace {

class UserDefaultBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.path());
        ASSERT_EQ(run("ud = cc.UserDefault:getInstance()"), "");
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        CcBindingsFixture::TearDown();
    }

    TempDir dir;
};

TEST_F(UserDefaultBindings, ScriptsReachTheSingletonThroughGetInstance) {
    expectValues({
        {"tolua.type(ud)", "cc.UserDefault"},
        {"ud == cc.UserDefault:getInstance()", "true"},
        {"cc.UserDefault.new", "nil"},
        {"cc.UserDefault:getXMLFilePath() == '" + dir.path() + "UserDefault.xml'", "true"},
        {"cc.UserDefault:isXMLFileExist()", "false"},
        {"ud:flush() == ud", "true"},
        {"cc.UserDefault:isXMLFileExist()", "true"},
    });
}

TEST_F(UserDefaultBindings, TypedValuesRoundTripAndSettersChain) {
    ASSERT_EQ(run("ud:setIntegerForKey('i', 7):setBoolForKey('b', true):setFloatForKey('f', 0.5)"
                  ":setDoubleForKey('d', 0.1):setStringForKey('s', 'text')"),
              "");
    expectValues({
        {"ud:getIntegerForKey('i')", "7"},
        {"ud:getBoolForKey('b')", "true"},
        {"ud:getFloatForKey('f')", "0.5"},
        {"ud:getDoubleForKey('d') == 0.1", "true"},
        {"ud:getStringForKey('s')", "text"},
        {"ud:getStringForKey('i')", "7"},
        {"ud:getIntegerForKey('none')", "0"},
        {"ud:getIntegerForKey('none', 5)", "5"},
        {"ud:getBoolForKey('none', nil)", "false"},
        {"ud:getStringForKey('none', 5)", "5"},
        {"ud:getStringForKey('none')", ""},
        {"ud:deleteValueForKey('i'):getIntegerForKey('i', -1)", "-1"},
        {"#ud:setStringForKey('z', 'ab\\0cd'):getStringForKey('z')", "2"},
    });
}

TEST_F(UserDefaultBindings, MisuseEndsInTheStandardMessages) {
    expectRaised({
        {"ud:getIntegerForKey('a', 1, 2)", "cc.UserDefault:getIntegerForKey has wrong number of arguments: 3, was expecting 1 \n"},
        {"ud:getBoolForKey('a', 1)", "cc.UserDefault:getBoolForKey has wrong number of arguments: 2, was expecting 1 \n"},
        {"ud:setIntegerForKey('a', {})", "invalid arguments in function 'lua_duroz2dx_UserDefault_setIntegerForKey'"},
        {"ud:setBoolForKey('a')", "cc.UserDefault:setBoolForKey has wrong number of arguments: 1, was expecting 2 \n"},
        {"ud:deleteValueForKey()", "cc.UserDefault:deleteValueForKey has wrong number of arguments: 0, was expecting 1 \n"},
        {"ud:flush(1)", "cc.UserDefault:flush has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.UserDefault:isXMLFileExist(1)", "cc.UserDefault:isXMLFileExist has wrong number of arguments: 1, was expecting 0\n "},
        {"cc.UserDefault:getInstance(1)", "cc.UserDefault:getInstance has wrong number of arguments: 1, was expecting 0\n"},
        {"cc.UserDefault.getInstance({})", "error in function 'tolua_duroz2dx_UserDefault_getInstance'.\n     argument #1 is 'table'; 'cc.UserDefault' expected.\n"},
        {"cc.UserDefault.flush(1)", "error in function 'lua_duroz2dx_UserDefault_flush'.\n     argument #1 is 'number'; 'cc.UserDefault' expected.\n"},
    });
}

// A proxy taken before destroyInstance reads as null instead of reaching
// the freed store; getInstance gives the new one.
TEST_F(UserDefaultBindings, AProxyTakenBeforeDestroyInstanceReadsAsNull) {
    ASSERT_EQ(run("ud:setIntegerForKey('score', 9)"), "");
    ASSERT_EQ(run("cc.UserDefault:destroyInstance()"), "");
    EXPECT_EQ(raised("ud:getIntegerForKey('score')"), "invalid 'cobj' in function 'lua_duroz2dx_UserDefault_getIntegerForKey'");
    EXPECT_EQ(eval("cc.UserDefault:getInstance():getIntegerForKey('score')"), "9") << "written when destroyed";
    EXPECT_EQ(eval("cc.UserDefault:getInstance() ~= ud"), "true");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

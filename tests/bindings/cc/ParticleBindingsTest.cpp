#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"

namespace duroz2d {
namespace test {
namespace {

class ParticleBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        std::vector<unsigned char> png = encodeSolidRgbaPng(4, 4, 255, 255, 255, 255);
        dir.write("spark.png", std::string(png.begin(), png.end()));
        searchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(dir.path());
        ASSERT_EQ(run("t = cc.Director:getInstance():getTextureCache():addImage('spark.png')"), "");
        ASSERT_EQ(run("ps = cc.ParticleSystemQuad:createWithTotalParticles(10); ps:setTexture(t)"), "");
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        CcBindingsFixture::TearDown();
        Director::destroyInstance();
    }

    TempDir dir;
    std::vector<std::string> searchPaths;
};

TEST_F(ParticleBindings, TheEmitterAnswersThroughItsBaseAndPushesFreshTables) {
    expectValues({
        {"tolua.type(ps)", "cc.ParticleSystemQuad"},
        {"ps:getTotalParticles()", "10"},
        {"ps:getTexture() == t", "true"},
        {"ps:getBatchNode()", "nil"},
        {"cc.ParticleSystem:new():getTexture()", "nil"},
        {"ps:setStartColor({r = 1, g = 0.5, b = 1}):getStartColor().a", "0"},
        {"ps:setSourcePosition({x = 3}):getSourcePosition().y", "0"},
        {"ps:getGravity() ~= ps:getGravity()", "true"},
        {"ps:setPositionType(1.7):getPositionType()", "1"},
        {"ps:setEmitterMode(1):getEmitterMode()", "1"},
        {"ps:getSpeed()", "0"},
        {"ps:setEmitterMode(0):setBlendAdditive(true):getBlendFunc().dst", "1"},
        {"ps:setEmissionRate(60):setLife(5):update(0.05) and ps:getParticleCount()", "3"},
        {"ps:stop():isPaused()", "true"},
        {"ps:start():isPaused()", "false"},
        {"ps:setTexture(nil):getTexture()", "nil"},
        {"ps:setBatchNode(nil):getBatchNode()", "nil"},
        {"tolua.type(cc.ParticleSystem:createWithTotalParticles(3))", "cc.ParticleSystem"},
        {"cc.ParticleSystem:create('missing.plist')", "nil"},
        {"tolua.type(cc.ParticleSystem.new(5))", "cc.ParticleSystem"},
        {"cc.ParticleSystemQuad:create():getTotalParticles()", "150"},
        {"cc.ParticleSystemQuad:create(5)", "nil"},
        {"cc.ParticleSystemQuad:create(nil)", "nil"},
        {"ps:setDisplayFrame(nil):getTexture()", "nil"},
        {"tolua.type(cc.ParticleSnow:create())", "cc.ParticleSnow"},
        {"cc.ParticleFire:new():init()", "true"},
        {"cc.ParticleFire:createWithTotalParticles(7):getTotalParticles()", "7"},
        {"cc.ParticleFireworks:new():initWithTotalParticles(6)", "true"},
        {"cc.ParticleSun:create():isBlendAdditive()", "true"},
    });
    EXPECT_TRUE(logs.contains("belongs to the gravity mode"));
    EXPECT_TRUE(logs.contains("Warning: cc.ParticleSystem:setTexture argument 2 is invalid native object(nullptr)"));
    EXPECT_TRUE(logs.contains("5: the file is not there"));
    // The fire's init is cc.Node's and calls the fire's own.
    ASSERT_EQ(run("fire = cc.ParticleFire:new(); fire:initWithTotalParticles(9)"), "");
    EXPECT_EQ(eval("fire:getTotalParticles()"), "9");
    EXPECT_EQ(eval("fire:getTexture() ~= nil and fire:isBlendAdditive()"), "true");
}

TEST_F(ParticleBindings, MisuseEndsInTheStandardMessages) {
    expectRaised({
        {"cc.ParticleSystem.create('x.plist')",
         "error in function 'lua_duroz2dx_ParticleSystem_create'.\n     argument #1 is 'string'; 'cc.ParticleSystem' expected.\n"},
        {"ps:setTexture(5)", "invalid arguments in function 'lua_duroz2dx_ParticleSystem_setTexture'"},
        {"ps:initWithDictionary(5, 'dir')",
         "cc.ParticleSystem:initWithDictionary has wrong number of arguments: 2, was expecting 1 \n"},
        {"ps:initWithDictionary()",
         "cc.ParticleSystem:initWithDictionary has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.ParticleSystem:new(1)", "cc.ParticleSystem:ParticleSystem has wrong number of arguments: 1, was expecting 0 \n"},
        {"cc.ParticleSystem.new()", "cc.ParticleSystem:ParticleSystem has wrong number of arguments: -1, was expecting 0 \n"},
        {"cc.ParticleSystem:createWithTotalParticles()",
         "cc.ParticleSystem:createWithTotalParticles has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.ParticleSystemQuad:create(true)",
         "cc.ParticleSystemQuad:create has wrong number of arguments: 1, was expecting 1"},
        {"cc.ParticleSystemQuad:create('a', 'b')",
         "cc.ParticleSystemQuad:create has wrong number of arguments: 2, was expecting 1"},
        {"ps:setTextureWithRect(5, 5)",
         "invalid arguments in function 'lua_duroz2dx_ParticleSystemQuad_setTextureWithRect'"},
        {"cc.ParticleFire:create(1)", "cc.ParticleFire:create has wrong number of arguments: 1, was expecting 0\n "},
        {"cc.ParticleFire:new():initWithTotalParticles()",
         "cc.ParticleSystem:initWithTotalParticles has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.ParticleRain:createWithTotalParticles('many')",
         "invalid arguments in function 'lua_duroz2dx_ParticleRain_createWithTotalParticles'"},
    });
    logs.clear();
    raised("cc.ParticleSystemQuad:create(true)");
    EXPECT_EQ(logs.count("error:"), 2u) << "the string form, then the table form";
    logs.clear();
    raised("ps:setTextureWithRect(5, 5)");
    EXPECT_EQ(logs.lines().size(), 1u) << "the rectangle's line; the texture writes none";
}

TEST_F(ParticleBindings, ADictionaryIsTriedAfterTheFileName) {
    logs.clear();
    EXPECT_EQ(eval("cc.ParticleSystemQuad:create({maxParticles = 4, textureFileName = 'spark.png'}):getTotalParticles()"),
              "4");
    EXPECT_TRUE(logs.contains("argument #2 is 'table'; 'string' expected"));
    EXPECT_EQ(eval("ps:initWithDictionary({maxParticles = 2, textureFileName = 'spark.png'}, '')"), "true");
    EXPECT_EQ(eval("ps:initWithDictionary({maxParticles = 2000000})"), "false");
    EXPECT_TRUE(logs.contains("maxParticles 2e+06 is out of range"));
}

TEST_F(ParticleBindings, BatchNodesAndParticleData) {
    ASSERT_EQ(run("b = cc.ParticleBatchNode:createWithTexture(t); f = cc.ParticleBatchNode:create('spark.png')"), "");
    EXPECT_EQ(global<ParticleBatchNode>("b")->getTextureAtlas()->getCapacity(), 500);
    EXPECT_EQ(global<ParticleBatchNode>("f")->getTextureAtlas()->getCapacity(), 500);
    expectValues({
        {"b:getTextureAtlas()", "nil"},
        {"b:getTexture() == t", "true"},
        {"b:setTextureAtlas(nil) == b", "true"},
        {"b:insertChild(ps, 0) == b and ps:getBatchNode() == b", "true"},
        {"b:getChildrenCount()", "1"},
        {"b:setBlendFunc({src = 1, dst = 1}):getBlendFunc().src", "1"},
        {"b:removeChildAtIndex(5, true):getChildrenCount()", "1"},
        {"b:disableParticle(-1) == b", "true"},
        {"b:removeAllChildrenWithCleanup(true):getChildrenCount()", "0"},
        {"cc.ParticleBatchNode:new():getTexture()", "nil"},
        {"cc.ParticleData:new():getMaxCount()", "0"},
    });
    expectRaised({
        {"cc.ParticleBatchNode:create('a', 1, 2)",
         "cc.ParticleBatchNode:create has wrong number of arguments: 3, was expecting 1\n "},
        {"b:initWithFile('spark.png')",
         "cc.ParticleBatchNode:initWithFile has wrong number of arguments: 1, was expecting 2 \n"},
        {"b:initWithFile('spark.png', 'big')",
         "invalid arguments in function 'lua_duroz2dx_ParticleBatchNode_initWithFile'"},
        {"b:setTextureAtlas(t)", "invalid arguments in function 'lua_duroz2dx_ParticleBatchNode_setTextureAtlas'"},
        {"b:insertChild(cc.Node:create(), 0)",
         "invalid arguments in function 'lua_duroz2dx_ParticleBatchNode_insertChild'"},
        {"cc.ParticleData:new(1)", "cc.ParticleData:ParticleData has wrong number of arguments: 1, was expecting 0 \n"},
    });

    ASSERT_EQ(run("d = cc.ParticleData:new()"), "");
    expectValues({
        {"d:init(4)", "true"},
        {"d:getMaxCount()", "4"},
        {"d:copyParticle(0, 3) == d", "true"},
        {"d:init(-1)", "false"},
        {"d:init(1048577)", "false"},
        {"d:getMaxCount()", "4"},
    });
    expectRaised({
        {"d:copyParticle(0, 4)", "invalid arguments in function 'lua_duroz2dx_ParticleData_copyParticle'"},
        {"d:copyParticle(-1, 0)", "invalid arguments in function 'lua_duroz2dx_ParticleData_copyParticle'"},
        {"d:copyParticle('x', 0)", "invalid arguments in function 'lua_duroz2dx_ParticleData_copyParticle'"},
        {"d:copyParticle(0)", "cc.ParticleData:copyParticle has wrong number of arguments: 1, was expecting 2 \n"},
    });
    // release frees the arrays; the object lives on until its proxy is collected.
    EXPECT_EQ(eval("d:release() == d and d:getMaxCount()"), "0");
    EXPECT_EQ(raised("d:copyParticle(0, 0)"), "invalid arguments in function 'lua_duroz2dx_ParticleData_copyParticle'");
    EXPECT_EQ(run("d = nil; collectgarbage('collect'); collectgarbage('collect')"), "");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

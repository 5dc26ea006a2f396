#include <gtest/gtest.h>

#include <string>

#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/AssetFiles.h"

namespace duroz2d {
namespace test {
namespace {

class CacheBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        image = writeSolidPng(dir, "sheet.png", 16, 16, 1, 2, 3, 255);
        ValueMap frame;
        frame["frame"] = Value("{{0,0},{8,8}}");
        ValueMap frames;
        frames["hero.png"] = Value(frame);
        plist = writePlist(dir, "sheet.plist", spriteSheet(frames, 2));
        ASSERT_EQ(run("dir = '" + dir.path() + "'; tc = cc.Director:getInstance():getTextureCache()"), "");
        ASSERT_EQ(run("sfc = cc.SpriteFrameCache:getInstance(); ac = cc.AnimationCache:getInstance()"), "");
    }
    void TearDown() override {
        CcBindingsFixture::TearDown();
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        Director::destroyInstance();
    }

    TempDir dir;
    std::string image;
    std::string plist;
};

TEST_F(CacheBindings, TheTextureCacheLoadsByPathOrImage) {
    expectValues({
        {"tolua.type(tc)", "cc.TextureCache"},
        {"tc == cc.Director:getInstance():getTextureCache()", "true"},
        {"tc:getTextureForKey(dir .. 'sheet.png')", "nil"},
        {"tolua.type(tc:addImage(dir .. 'sheet.png'))", "cc.Texture2D"},
        {"tc:getTextureForKey(dir .. 'sheet.png') == tc:addImage(dir .. 'sheet.png')", "true"},
        {"tc:getTextureFilePath(tc:getTextureForKey(dir .. 'sheet.png')) == dir .. 'sheet.png'", "true"},
        {"tc:getDescription()", "<TextureCache | Number of textures = 1>"},
        {"tc:reloadTexture(dir .. 'sheet.png')", "true"},
        {"tc:getCachedTextureInfo():find('16 x 16', 1, true) ~= nil", "true"},
        {"(function() local i = cc.Image:new(); i:initWithImageFile(dir .. 'sheet.png'); return tolua.type(tc:addImage(i, 'mine')) end)()", "cc.Texture2D"},
        {"tc:getTextureForKey('mine') ~= nil", "true"},
        {"tc:renameTextureWithKey('mine', dir .. 'sheet.png') == tc", "true"},
        {"tc:removeTextureForKey(dir .. 'sheet.png') == tc", "true"},
        {"tc:getTextureForKey(dir .. 'sheet.png')", "nil"},
        {"tc:removeUnusedTextures():removeAllTextures():unbindAllImageAsync():unbindImageAsync('x'):waitForQuit() == tc", "true"},
        {"tc:removeTexture(cc.Texture2D:new()) == tc", "true"},
        {"cc.TextureCache:setETC1AlphaFileSuffix('@a') == cc.TextureCache", "true"},
        {"tolua.type(cc.TextureCache:new())", "cc.TextureCache"},
        {"cc.TextureCache:new() ~= tc", "true"},
    });
    EXPECT_EQ(TextureCache::getETC1AlphaFileSuffix(), "@a");
    TextureCache::setETC1AlphaFileSuffix("@alpha");
}

TEST_F(CacheBindings, AddImageFallsBackToThePathForm) {
    FileUtils::getInstance()->addSearchPath(dir.path(), true);
    writeSolidPng(dir, "5", 2, 2, 1, 1, 1, 255);
    expectValues({
        {"tolua.type(tc:addImage(5))", "cc.Texture2D"},
        {"tc:addImage(dir .. 'none.png')", "nil"},
    });
    FileUtils::getInstance()->setSearchPaths({});
    expectRaised({
        {"tc:addImage('a', 'b', 'c')", "cc.TextureCache:addImage has wrong number of arguments: 3, was expecting 1 \n"},
        {"tc:addImage({}, 'k')", "cc.TextureCache:addImage has wrong number of arguments: 2, was expecting 1 \n"},
        {"tc:addImage()", "cc.TextureCache:addImage has wrong number of arguments: 0, was expecting 1 \n"},
    });
}

TEST_F(CacheBindings, SpriteSheetsLoadWithANamedOrAGivenTexture) {
    expectValues({
        {"sfc:getSpriteFrame('hero.png')", "nil"},
        {"sfc:addSpriteFrames(dir .. 'sheet.plist') == sfc", "true"},
        {"tolua.type(sfc:getSpriteFrame('hero.png'))", "cc.SpriteFrame"},
        {"sfc:isSpriteFramesWithFileLoaded(dir .. 'sheet.plist')", "true"},
        {"sfc:getSpriteFrame('hero.png'):getTexture() == tc:getTextureForKey(dir .. 'sheet.png')", "true"},
        {"sfc:removeSpriteFramesFromFile(dir .. 'sheet.plist'):getSpriteFrame('hero.png')", "nil"},
    });
    ASSERT_EQ(run("mine = cc.Texture2D:new()"), "");
    logs.clear();
    expectValues({
        {"sfc:addSpriteFrames(dir .. 'sheet.plist', mine) == sfc", "true"},
        {"sfc:getSpriteFrame('hero.png'):getTexture() == mine", "true"},
    });
    EXPECT_EQ(logs.count("argument #3 is 'cc.Texture2D'; 'string' expected."), 1u) << "the first form's string read";
    expectValues({
        {"sfc:removeSpriteFramesFromTexture(mine):getSpriteFrame('hero.png')", "nil"},
        {"sfc:removeSpriteFramesFromFile(dir .. 'sheet.plist') == sfc", "true"},
    });
    // a number as second argument is read as a texture file name
    FileUtils::getInstance()->addSearchPath(dir.path(), true);
    writeSolidPng(dir, "7", 4, 4, 1, 1, 1, 255);
    expectValues({
        {"sfc:addSpriteFrames(dir .. 'sheet.plist', 7):getSpriteFrame('hero.png'):getTexture() == tc:getTextureForKey('7')", "true"},
    });
    FileUtils::getInstance()->setSearchPaths({});
    expectRaised({
        {"sfc:addSpriteFrames()", "cc.SpriteFrameCache:addSpriteFramesWithFile has wrong number of arguments: 0, was expecting 2 \n"},
        {"sfc:addSpriteFrames('a', 'b', 'c')", "cc.SpriteFrameCache:addSpriteFramesWithFile has wrong number of arguments: 3, was expecting 2 \n"},
        {"sfc:getSpriteFrame({})", "invalid arguments in function 'lua_duroz2dx_SpriteFrameCache_getSpriteFrameByName'"},
    });
}

TEST_F(CacheBindings, FramesAreAddedAndRemovedOneByOneOrByContent) {
    std::string content = FileUtils::getInstance()->getStringFromFile(plist);
    lua_pushlstring(L, content.data(), content.size());
    lua_setglobal(L, "content");
    expectValues({
        {"sfc:addSpriteFramesWithFileContent(content, cc.Texture2D:new()) == sfc", "true"},
        {"sfc:getSpriteFrame('hero.png') ~= nil", "true"},
        {"sfc:removeSpriteFramesFromFileContent(content):getSpriteFrame('hero.png')", "nil"},
        {"sfc:addSpriteFrame(cc.SpriteFrame:create('x.png', {x = 0, y = 0, width = 1, height = 1}), 'one') == sfc", "true"},
        {"sfc:getSpriteFrame('one'):getRect().width", "1"},
        {"sfc:removeSpriteFrameByName('one'):getSpriteFrame('one')", "nil"},
        {"sfc:removeSpriteFrames():removeUnusedSpriteFrames() == sfc", "true"},
        {"sfc:init()", "true"},
        {"sfc:reloadTexture(dir .. 'sheet.plist')", "false"},
        {"sfc:addSpriteFrames(dir .. 'sheet.plist'):reloadTexture(dir .. 'sheet.plist')", "true"},
    });
}

TEST_F(CacheBindings, TheSingletonsHaveOneProxyAndNoConstructor) {
    expectValues({
        {"cc.SpriteFrameCache:getInstance() == sfc", "true"},
        {"cc.AnimationCache:getInstance() == ac", "true"},
        {"cc.SpriteFrameCache.new", "nil"},
        {"cc.SpriteFrameCache:destroyInstance() == cc.SpriteFrameCache", "true"},
        {"cc.AnimationCache:destroyInstance() == cc.AnimationCache", "true"},
        {"tolua.type(cc.AnimationCache:new())", "cc.AnimationCache"},
    });
    expectRaised({
        {"cc.SpriteFrameCache.getInstance()", "error in function 'lua_duroz2dx_SpriteFrameCache_getInstance'.\n" "     argument #1 is '[no object]'; 'cc.SpriteFrameCache' expected.\n"},
        {"cc.AnimationCache.getInstance()", "error in function 'lua_duroz2dx_AnimationCache_getInstance'.\n" "     argument #1 is '[no object]'; 'cc.AnimationCache' expected.\n"},
        {"cc.AnimationCache.addAnimations()", "error in function 'lua_duroz2dx_AnimationCache_addAnimationsWithFile'.\n" "     argument #1 is '[no object]'; 'cc.AnimationCache' expected.\n"},
        {"cc.SpriteFrameCache:getInstance(1)", "cc.SpriteFrameCache:getInstance has wrong number of arguments: 1, was expecting 0\n "},
        {"cc.TextureCache:setETC1AlphaFileSuffix()", "cc.TextureCache:setETC1AlphaFileSuffix has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.SpriteFrameCache:new()", "attempt to call method 'new' (a nil value)"},
        {"sfc:init()", "invalid 'cobj' in function 'lua_duroz2dx_SpriteFrameCache_init'"},
        {"ac:init()", "invalid 'cobj' in function 'lua_duroz2dx_AnimationCache_init'"},
    });
    EXPECT_EQ(eval("cc.SpriteFrameCache:getInstance() ~= sfc"), "true") << "a new singleton, a new proxy";
}

TEST_F(CacheBindings, NilObjectsReachTheCachesAsNullAndChangeNothing) {
    expectValues({
        {"tc:addImage(nil, 'k')", "nil"},
        {"tc:getTextureForKey('k')", "nil"},
        {"tc:removeTexture(nil) == tc", "true"},
        {"tc:getTextureForKey(nil)", "nil"},
        {"tc:getTextureFilePath(nil)", ""},
        {"sfc:addSpriteFrame(nil, 'x') == sfc", "true"},
        {"sfc:getSpriteFrame('x')", "nil"},
        {"sfc:removeSpriteFramesFromTexture(nil) == sfc", "true"},
        {"sfc:addSpriteFramesWithFileContent('<plist/>', nil) == sfc", "true"},
        {"ac:addAnimation(nil, 'x'):getAnimation('x')", "nil"},
    });
    EXPECT_TRUE(logs.contains("Warning: cc.TextureCache:addImage argument 2 is invalid native object(nullptr)"));
    EXPECT_TRUE(logs.contains("SpriteFrameCache: no frame to add as \"x\""));
    EXPECT_TRUE(logs.contains("AnimationCache: no animation to add as \"x\""));
}

TEST_F(CacheBindings, AnimationsAreKeptByName) {
    ASSERT_EQ(run("sfc:addSpriteFrames(dir .. 'sheet.plist')"), "");
    ValueMap walk;
    walk["frames"] = Value(ValueVector{Value("hero.png")});
    walk["delay"] = Value(0.5f);
    ValueMap animations;
    animations["walk"] = Value(walk);
    ValueMap dictionary;
    dictionary["animations"] = Value(animations);
    std::string animationPlist = writePlist(dir, "walk.plist", dictionary);
    expectValues({
        {"ac:getAnimation('walk')", "nil"},
        {"ac:addAnimations(dir .. 'walk.plist') == ac", "true"},
        {"ac:getAnimation('walk'):getDuration()", "0.5"},
        {"ac:removeAnimation('walk'):getAnimation('walk')", "nil"},
        {"ac:addAnimationsWithDictionary({animations = {run = {frames = {'hero.png'}, delay = 2}}}, 'x.plist') == ac", "true"},
        {"ac:getAnimation('run'):getDuration()", "2"},
        {"ac:addAnimation(cc.Animation:create(), 'empty'):getAnimation('empty'):getDuration()", "0"},
        {"ac:init()", "true"},
    });
    expectRaised({
        {"ac:addAnimations()", "cc.AnimationCache:addAnimationsWithFile has wrong number of arguments: 0, was expecting 1 \n"},
        {"ac:addAnimations({})", "invalid arguments in function 'lua_duroz2dx_AnimationCache_addAnimationsWithFile'"},
        {"ac:addAnimation(5, 'k')", "invalid arguments in function 'lua_duroz2dx_AnimationCache_addAnimation'"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Director.h"
#include "engine/platform/Image.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/AssetFiles.h"

namespace duroz2d {
namespace test {
namespace {

class ImageBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        path = writeSolidPng(dir, "see-through.png", 3, 2, 10, 20, 30, 128);
        ASSERT_EQ(run("image = cc.Image:new(); dir = '" + dir.path() + "'"), "");
    }
    void TearDown() override {
        CcBindingsFixture::TearDown();
        Image::setPNGPremultipliedAlphaEnabled(true);
        Director::destroyInstance();
    }

    TempDir dir;
    std::string path;
};

TEST_F(ImageBindings, AnImageLoadsAndTellsItsFacts) {
    expectValues({
        {"tolua.type(image)", "cc.Image"},
        {"image:getWidth()", "0"},
        {"image:initWithImageFile('" + path + "')", "true"},
        {"image:getWidth() .. 'x' .. image:getHeight()", "3x2"},
        {"image:hasAlpha()", "true"},
        {"image:getBitPerPixel()", "32"},
        {"image:getFileType()", "1"},
        {"image:getRenderFormat()", "2"},
        {"image:getNumberOfMipmaps()", "1"},
        {"image:isCompressed()", "false"},
        {"image:getFilePath() == '" + path + "'", "true"},
        {"image:hasPremultipliedAlpha()", "true"},
    });
}

TEST_F(ImageBindings, SaveToFileWithANameOnlyDropsTheAlpha) {
    ASSERT_EQ(run("image:initWithImageFile('" + path + "')"), "");
    expectValues({
        {"image:saveToFile(dir .. 'rgb.png')", "true"},
        {"image:saveToFile(dir .. 'rgba.png', false)", "true"},
        {"cc.Image:new():initWithImageFile(dir .. 'rgba.png')", "true"},
    });
    EXPECT_EQ(eval("(function() local i = cc.Image:new(); i:initWithImageFile(dir .. 'rgb.png'); return i:hasAlpha() end)()"),
              "false");
    EXPECT_EQ(eval("(function() local i = cc.Image:new(); i:initWithImageFile(dir .. 'rgba.png'); return i:hasAlpha() end)()"),
              "true");
    expectRaised({
        {"image:saveToFile('a.png', true, 1)", "cc.Image:saveToFile has wrong number of arguments: 3, was expecting 1 \n"},
        {"image:saveToFile({}, true)", "invalid arguments in function 'lua_duroz2dx_Image_saveToFile'"},
    });
}

TEST_F(ImageBindings, TheStaticsReturnTheClassTable) {
    expectValues({
        {"cc.Image:setPNGPremultipliedAlphaEnabled(false) == cc.Image", "true"},
        {"cc.Image:setPVRImagesHavePremultipliedAlpha(true) == cc.Image", "true"},
        {"image:initWithImageFile('" + path + "') and image:hasPremultipliedAlpha()", "false"},
    });
    expectRaised({
        {"cc.Image:setPNGPremultipliedAlphaEnabled()", "cc.Image:setPNGPremultipliedAlphaEnabled has wrong number of arguments: 0, was expecting 1\n "},
    });
}

TEST_F(ImageBindings, PolygonInfoKeepsItsRectAndName) {
    ASSERT_EQ(run("info = cc.PolygonInfo:new()"), "");
    expectValues({
        {"tolua.type(info)", "cc.PolygonInfo"},
        {"info:getVertCount() .. ' ' .. info:getTrianglesCount() .. ' ' .. info:getArea()", "0 0 0"},
        {"info:setFilename('hero.png') == info", "true"},
        {"info:getFilename()", "hero.png"},
        {"info:setRect({x = 1, y = 2, width = 3, height = 4}) == info", "true"},
        {"info:getRect().width", "3"},
        {"info:getRect() ~= info:getRect()", "true"},
        {"(function() local r = info:getRect(); r.width = 99; return info:getRect().width end)()", "3"},
    });
}

TEST_F(ImageBindings, PolygonMeshesCannotBeSetFromLua) {
    ASSERT_EQ(run("info = cc.PolygonInfo:new()"), "");
    expectRaised({
        {"info:setQuads(1, 2)", "invalid arguments in function 'lua_duroz2dx_PolygonInfo_setQuads'"},
        {"info:setQuads(1)", "cc.PolygonInfo:setQuads has wrong number of arguments: 1, was expecting 2 \n"},
        {"info:setQuad({})", "invalid arguments in function 'lua_duroz2dx_PolygonInfo_setQuad'"},
        {"info:setQuad()", "cc.PolygonInfo:setQuad has wrong number of arguments: 0, was expecting 1 \n"},
        {"info:setTriangles({})", "invalid arguments in function 'lua_duroz2dx_PolygonInfo_setTriangles'"},
        {"info:setTriangles()", "cc.PolygonInfo:setTriangles has wrong number of arguments: 0, was expecting 1 \n"},
    });
    logs.clear();
    EXPECT_EQ(raised("info:setQuads(1, 'many')"), "invalid arguments in function 'lua_duroz2dx_PolygonInfo_setQuads'");
    EXPECT_FALSE(logs.lines().empty()) << "the count that does not convert is logged first";
}

TEST_F(ImageBindings, PlainObjectsAreCollectedWithTheirProxies) {
    ASSERT_EQ(run("for i = 1, 50 do cc.PolygonInfo:new():setFilename(string.rep('x', 100)) end collectgarbage()"), "");
    ASSERT_EQ(run("tracer = cc.AutoPolygon:new('" + path + "')"), "");
    expectValues({
        {"tolua.type(tracer)", "cc.AutoPolygon"},
    });
    ASSERT_EQ(run("tracer = nil; collectgarbage()"), "");
    expectRaised({
        {"cc.AutoPolygon:new()", "cc.AutoPolygon:AutoPolygon has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.AutoPolygon:new({})", "invalid arguments in function 'lua_duroz2dx_AutoPolygon_constructor'"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

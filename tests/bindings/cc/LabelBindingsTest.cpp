#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/Label.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace test {
namespace {

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("sans = '" + kSans + "'"), "");
        ASSERT_EQ(run("l = cc.Label:createWithSystemFont('Hello', 'Arial', 20)"), "");
    }
    void TearDown() override {
        CcBindingsFixture::TearDown();
        FontAtlasCache::purgeCachedData();
    }
};

TEST_F(LabelBindings, SystemFontLabelsTakeTheDefaultsOfTheAbsentArguments) {
    expectValues({
        {"tolua.type(l)", "cc.Label"},
        {"l:getString()", "Hello"},
        {"l:getSystemFontName()", "Arial"},
        {"l:getSystemFontSize()", "20"},
        {"l:getDimensions().width .. 'x' .. l:getDimensions().height", "0x0"},
        {"l:getHorizontalAlignment() .. ' ' .. l:getVerticalAlignment()", "0 0"},
        {"l:getStringLength() .. ' ' .. l:getStringNumLines()", "5 1"},
        {"cc.Label:createWithSystemFont('a', 'Arial', 20, {width = 90, height = 40}, 2, 1):getDimensions().width",
         "90"},
        {"cc.Label:createWithSystemFont('a', 'Arial', 20, {width = 90, height = 40}, 2, 1):getVerticalAlignment()",
         "1"},
        {"cc.Label:createWithSystemFont('a', 'Arial', 20, {width = 90, height = 40}, 2):getTextAlignment()", "2"},
    });
    expectRaised({
        {"cc.Label:createWithSystemFont('a', 'Arial', 'big')",
         "invalid arguments in function 'lua_duroz2dx_Label_createWithSystemFont'"},
        {"cc.Label:createWithSystemFont('a', 'Arial')",
         "cc.Label:createWithSystemFont has wrong number of arguments: 2, was expecting 3\n "},
        {"cc.Label:createWithSystemFont('a', 'Arial', 1, {}, 0, 0, 0)",
         "cc.Label:createWithSystemFont has wrong number of arguments: 7, was expecting 3\n "},
    });
}

TEST_F(LabelBindings, CreatorsThatMakeNoLabelGiveNil) {
    expectValues({
        {"cc.Label:createWithBMFont('font.fnt', 'x')", "nil"},
        {"cc.Label:createWithBMFont('font.fnt', 'x', 1, 100, {x = 1, y = 2})", "nil"},
        {"cc.Label:createWithCharMap('chars.plist')", "nil"},
        {"cc.Label:createWithCharMap('chars.png', 8, 8, 32)", "nil"},
        {"cc.Label:createWithCharMap(cc.Texture2D:new(), 8, 8, 32)", "nil"},
        {"cc.Label:createWithCharMap(nil, 8, 8, 32)", "nil"},
        {"l:getLetter(99)", "nil"},
        {"cc.Label:create():getLetter(0)", "nil"},
        {"tolua.type(cc.Label:create())", "cc.Label"},
    });
    expectRaised({
        {"cc.Label:createWithBMFont('font.fnt')",
         "cc.Label:createWithBMFont has wrong number of arguments: 1, was expecting 2\n "},
        {"cc.Label:createWithCharMap('chars.png', 8)",
         "cc.Label:createWithCharMap has wrong number of arguments: 2, was expecting 1"},
        {"cc.Label:createWithCharMap('chars.png', 8, 8)",
         "cc.Label:createWithCharMap has wrong number of arguments: 3, was expecting 1"},
        {"cc.Label:create(1)", "cc.Label:create has wrong number of arguments: 1, was expecting 0\n "},
    });
    EXPECT_EQ(raised("cc.Label.create()").rfind("error in function 'lua_duroz2dx_Label_create'.", 0), 0u)
        << raised("cc.Label.create()");
}

TEST_F(LabelBindings, ALetterIsASpriteOfTheLabelOrNil) {
    expectValues({
        {"tolua.type(l:getLetter(0))", "cc.Sprite"},
        {"l:getLetter(0) == l:getLetter(0)", "true"},
        {"l:getLetter(4):getParent() == l", "true"},
        {"l:getLetter(5)", "nil"},
        {"l:getLetter(-1)", "nil"},
        {"cc.Label:createWithSystemFont('', 'Arial', 20):getLetter(0)", "nil"},
        {"cc.Label:createWithSystemFont('a b', 'Arial', 20):getLetter(1)", "nil"},
        {"tolua.type(cc.Label:createWithSystemFont('a b', 'Arial', 20):getLetter(2))", "cc.Sprite"},
    });
    // The sprite draws the letter: moving it through Lua moves the letter.
    ASSERT_EQ(run("e = l:getLetter(1); x = e:getPositionX(); e:setPositionX(x + 5); e:setVisible(false)"), "");
    expectValues({
        {"l:getLetter(1):getPositionX() - x", "5"},
        {"l:getLetter(1):isVisible()", "false"},
    });
}

TEST_F(LabelBindings, InitWithTTFTriesTheConfigurationFormFirst) {
    expectValues({
        // A configuration missing keys: luaToTTFConfig's defaults, glyphs 1 among them.
        {"l:initWithTTF({fontFilePath = sans, fontSize = 18}, 'ab')", "true"},
        {"l:getTTFConfig().fontSize .. ' ' .. l:getTTFConfig().glyphs .. ' ' .. l:getTTFConfig().outlineSize",
         "18 1 0"},
        {"l:getTTFConfig().fontFilePath == sans", "true"},
        {"l:getTTFConfig() ~= l:getTTFConfig()", "true"},
        {"l:getString()", "ab"},
        {"l:initWithTTF({fontFilePath = sans, fontSize = 18}, 'aa aa', 1, 40)", "true"},
        {"l:getMaxLineWidth() .. ' ' .. l:getStringNumLines() .. ' ' .. l:getTextAlignment()", "40 2 1"},
        // Any other first argument is the text of the font-file form.
        {"l:initWithTTF('xyz', sans, 24)", "true"},
        {"l:getString() .. ' ' .. l:getTTFConfig().fontSize .. ' ' .. l:getTTFConfig().glyphs", "xyz 24 0"},
        {"l:initWithTTF(12, sans, 24, {width = 50, height = 0})", "true"},
        {"l:getString() .. ' ' .. l:getWidth()", "12 50"},
        {"l:initWithTTF('t', sans, 24, {width = 50, height = 60}, 2, 1)", "true"},
        {"l:getTextAlignment() .. ' ' .. l:getVerticalAlignment()", "2 1"},
        {"l:initWithTTF('t', '/nonexistent.ttf', 24)", "false"},
        {"l:initWithTTF({fontFilePath = '/nonexistent.ttf'}, 't')", "false"},
        {"l:setTTFConfig({fontFilePath = sans, fontSize = 30})", "true"},
        {"l:setTTFConfig({})", "false"},
        {"l:getTTFConfig().fontSize", "30"},
    });
    expectRaised({
        {"l:initWithTTF({fontFilePath = sans}, 'a', 'x')",
         "cc.Label:initWithTTF has wrong number of arguments: 3, was expecting 3 \n"},
        {"l:initWithTTF({}, 'a', 1, 'x')", "cc.Label:initWithTTF has wrong number of arguments: 4, was expecting 3 \n"},
        {"l:initWithTTF('a')", "cc.Label:initWithTTF has wrong number of arguments: 1, was expecting 3 \n"},
        {"l:initWithTTF()", "cc.Label:initWithTTF has wrong number of arguments: 0, was expecting 3 \n"},
    });
}

TEST_F(LabelBindings, EffectsTakeTheirDefaults) {
    expectValues({
        {"l:enableShadow() == l", "true"},
        {"l:isShadowEnabled()", "true"},
        {"l:getShadowColor().r .. l:getShadowColor().g .. l:getShadowColor().b .. ' ' .. l:getShadowColor().a",
         "000 1"},
        {"l:getShadowOffset().width .. ' ' .. l:getShadowOffset().height", "2 -2"},
        {"l:getShadowBlurRadius()", "0"},
        {"l:enableShadow({r = 255, g = 0, b = 0}, {width = 4, height = 5}, 3):getShadowBlurRadius()", "3"},
        {"l:getShadowColor().r .. ' ' .. l:getShadowColor().a", "1 1"},
        {"l:enableOutline({r = 0, g = 0, b = 255, a = 255}):getLabelEffectType()", "1"},
        {"l:getOutlineSize()", "0"},
        {"l:getEffectColor().b", "1"},
        {"l:enableOutline({r = 0, g = 0, b = 255}, 2):getOutlineSize()", "2"},
        {"l:disableEffect(1):getLabelEffectType() .. ' ' .. l:getOutlineSize()", "0 0"},
        {"l:enableGlow({r = 0, g = 255, b = 0}):getLabelEffectType()", "3"},
        {"l:enableBold():enableItalics():enableUnderline():enableStrikethrough() == l", "true"},
        {"l:disableEffect():getLabelEffectType()", "0"},
        {"l:isShadowEnabled()", "false"},
    });
    expectRaised({
        {"l:enableShadow(1, 2, 3, 4)", "cc.Label:enableShadow has wrong number of arguments: 4, was expecting 0 \n"},
        {"l:enableShadow({}, {}, 'x')", "invalid arguments in function 'lua_duroz2dx_Label_enableShadow'"},
        {"l:enableOutline()", "cc.Label:enableOutline has wrong number of arguments: 0, was expecting 1 \n"},
        {"l:enableOutline({}, 1, 2)", "cc.Label:enableOutline has wrong number of arguments: 3, was expecting 1 \n"},
        {"l:enableGlow()", "cc.Label:enableGlow has wrong number of arguments: 0, was expecting 1 \n"},
        {"l:disableEffect(1, 2)", "cc.Label:disableEffect has wrong number of arguments: 2, was expecting 0 \n"},
        {"l:disableEffect('x')", "cc.Label:disableEffect has wrong number of arguments: 1, was expecting 0 \n"},
    });
}

TEST_F(LabelBindings, LayoutSettersChainAndGettersGiveNewTables) {
    expectValues({
        {"l:setString('one\\ntwo'):setLineHeight(30):setLineSpacing(4):getStringNumLines()", "2"},
        {"l:getLineHeight() .. ' ' .. l:getLineSpacing()", "30 4"},
        {"l:setAdditionalKerning(2):getAdditionalKerning()", "2"},
        {"l:setDimensions(120, 80):getDimensions().width .. ' ' .. l:getHeight()", "120 80"},
        {"l:setWidth(100):setHeight(50):getWidth() .. ' ' .. l:getHeight()", "100 50"},
        {"l:getDimensions() ~= l:getDimensions()", "true"},
        {"l:setMaxLineWidth(70):getMaxLineWidth()", "70"},
        {"l:enableWrap(false):isWrapEnabled()", "false"},
        {"l:setLineBreakWithoutSpace(true) == l", "true"},
        {"l:setAlignment(2, 2):getHorizontalAlignment() .. l:getVerticalAlignment()", "22"},
        {"l:setAlignment(1):getHorizontalAlignment() .. l:getVerticalAlignment()", "12"},
        {"l:setHorizontalAlignment(0):setVerticalAlignment(1):getTextAlignment() .. l:getVerticalAlignment()", "01"},
        {"l:setOverflow(2):getOverflow()", "2"},
        {"l:setClipMarginEnabled(true):isClipMarginEnabled()", "true"},
        {"l:setTextColor({r = 1, g = 2, b = 3, a = 4}):getTextColor().b .. l:getTextColor().a", "34"},
        {"l:setBlendFunc({src = 1, dst = 0}):getBlendFunc().src .. l:getBlendFunc().dst", "10"},
        {"l:setBMFontSize(9):getBMFontSize()", "9"},
        {"l:getBMFontFilePath()", ""},
        {"l:setBMFontFilePath('f.fnt')", "false"},
        {"l:setBMFontFilePath('f.fnt', {x = 1, y = 1}, 12)", "false"},
        {"l:setCharMap('c.plist')", "false"},
        {"l:setCharMap(nil, 8, 8, 32)", "false"},
        {"l:setCharMap('c.png', 8, 8, 32)", "false"},
        {"l:setSystemFontName('Courier'):getSystemFontName()", "Courier"},
        {"l:setSystemFontSize(30):getSystemFontSize()", "30"},
        {"l:requestSystemFontRefresh():updateContent() == l", "true"},
        {"l:removeAllChildrenWithCleanup(true) == l", "true"},
    });
    expectRaised({
        {"l:setAlignment()", "cc.Label:setAlignment has wrong number of arguments: 0, was expecting 1 \n"},
        {"l:setAlignment('x')", "cc.Label:setAlignment has wrong number of arguments: 1, was expecting 1 \n"},
        {"l:setCharMap('a', 1)", "cc.Label:setCharMap has wrong number of arguments: 2, was expecting 1 \n"},
        {"l:setBMFontFilePath()", "cc.Label:setBMFontFilePath has wrong number of arguments: 0, was expecting 1 \n"},
        {"l:setDimensions(1)", "cc.Label:setDimensions has wrong number of arguments: 1, was expecting 2 \n"},
        {"l:setString()", "cc.Label:setString has wrong number of arguments: 0, was expecting 1 \n"},
        {"l.setString(nil, 'x')", "invalid 'cobj' in function 'lua_duroz2dx_Label_setString'"},
    });
}

// A 64 x 32 image of eight 16-pixel cells and a bitmap font over it, in
// the only search path.
class LabelBitmapBindings : public LabelBindings {
protected:
    void SetUp() override {
        LabelBindings::SetUp();
        PngSpec spec;
        spec.width = 64;
        spec.height = 32;
        spec.colorType = PNG_COLOR_TYPE_RGBA;
        spec.samples.assign(64 * 32 * 4, 0xFF);
        const std::vector<unsigned char> png = encodePng(spec);
        std::ofstream(scratch.path() / "digits.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::ofstream(scratch.path() / "digits.fnt")
            << "info size=16\ncommon lineHeight=16 pages=1\npage id=0 file=\"digits.png\"\n"
               "char id=48 x=0 y=0 width=16 height=16 xadvance=16 page=0\n";
        auto* image = new Image();
        image->autorelease();
        ASSERT_TRUE(image->initWithImageFile("digits.png"));
        auto* texture = new Texture2D();
        texture->autorelease();
        ASSERT_TRUE(texture->initWithImage(image));
        setGlobal("texture", texture, "cc.Texture2D");
    }
    ScratchDirectory scratch;
};

TEST_F(LabelBitmapBindings, CharacterMapFormsByTheirFirstArgument) {
    expectValues({
        {"tolua.type(cc.Label:createWithCharMap(texture, 16, 16, 48))", "cc.Label"},
        {"tolua.type(cc.Label:createWithCharMap('digits.png', 16, 16, 48))", "cc.Label"},
        {"cc.Label:createWithCharMap(nil, 16, 16, 48)", "nil"},
        {"l:setCharMap(texture, 16, 16, 48)", "true"},
        {"l:setCharMap('digits.png', 16, 16, 48)", "true"},
        {"l:setCharMap(nil, 16, 16, 48)", "false"},
        {"l:setCharMap('absent.png', 16, 16, 48)", "false"},
        {"tolua.type(cc.Label:createWithBMFont('digits.fnt', '00'))", "cc.Label"},
        {"l:setBMFontFilePath('digits.fnt', {x = 0, y = 0}, 32)", "true"},
        {"l:getBMFontFilePath() .. ' ' .. l:getBMFontSize()", "digits.fnt 32"},
    });
    ASSERT_EQ(run("a = cc.Label:createWithCharMap(texture, 16, 16, 48):setString('01')"), "");
    ASSERT_EQ(run("b = cc.Label:createWithCharMap('digits.png', 32, 32, 48):setString('0')"), "");
    ASSERT_EQ(run("c = cc.Label:createWithBMFont('digits.fnt', '00', 0, 0, {x = 0, y = 0})"), "");
    EXPECT_EQ(global<Label>("a")->getContentSize(), Size(32, 16));
    EXPECT_EQ(global<Label>("b")->getContentSize(), Size(32, 32));
    EXPECT_EQ(global<Label>("c")->getContentSize(), Size(32, 16));
}

// No registrar enters "cc.FontAtlas", and a type without a registrar pushes nil.
TEST_F(LabelBindings, AnAtlasHasNoLuaFormAndGivesExactlyOneNil) {
    ASSERT_NE(global<Label>("l")->getFontAtlas(), nullptr);
    expectValues({
        {"l:getFontAtlas()", "nil"},
        {"select('#', l:getFontAtlas())", "1"},
        {"cc.Label:create():getFontAtlas()", "nil"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

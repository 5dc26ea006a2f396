#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Director.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/AssetFiles.h"

namespace duroz2d {
namespace test {
namespace {

// sized(node, width, height) gives a node its size and returns it: the
// Lua setContentSize is not one of module "cc"'s generated functions.
int sized(lua_State* L) {
    auto* node = *static_cast<Node**>(lua_touserdata(L, 1));
    node->setContentSize(Size(static_cast<float>(lua_tonumber(L, 2)), static_cast<float>(lua_tonumber(L, 3))));
    lua_settop(L, 1);
    return 1;
}

class MenuBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        fontName = MenuItemFont::getFontName();
        fontSize = MenuItemFont::getFontSize();
        lua_register(L, "sized", sized);
        // Items and looks as scripts make them with "new" alone.
        ASSERT_EQ(run("function look(w, h) return sized(cc.Node:new(), w, h) end"), "");
        ASSERT_EQ(run("a = sized(cc.MenuItem:new(), 40, 20) b = sized(cc.MenuItem:new(), 60, 30)"), "");
    }
    void TearDown() override {
        MenuItemFont::setFontName(fontName);
        MenuItemFont::setFontSize(fontSize);
        CcBindingsFixture::TearDown();
    }

    std::string fontName;
    int fontSize = 0;
};

TEST_F(MenuBindings, ItemsTablesKeepTheirItemsInOrderAndLeaveTheRestOut) {
    ASSERT_EQ(run("m = cc.Menu:new() ok = m:initWithArray({a, 'two', 3, look(1, 1), b})"), "");
    Menu* menu = global<Menu>("m");
    ASSERT_EQ(menu->getChildrenCount(), 2);
    EXPECT_EQ(menu->getChildren().at(0), global<MenuItem>("a"));
    EXPECT_EQ(menu->getChildren().at(1), global<MenuItem>("b"));
    expectValues({
        {"ok", "true"},
        {"cc.Menu:new():initWithArray({})", "true"},
    });
    logs.clear();
    expectRaised({
        {"cc.Menu:new():initWithArray('items')", "invalid arguments in function 'lua_duroz2dx_Menu_initWithArray'"},
        {"cc.MenuItemToggle:new():setSubItems(7)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemToggle_setSubItems'"},
    });
    EXPECT_TRUE(logs.lines().empty());

    ASSERT_EQ(run("t = cc.MenuItemToggle:new() t:setSubItems({a, 'x', b})"), "");
    expectValues({
        {"#t:getChildren()", "1"},
        {"t:getSelectedItem() == a", "true"},
        {"t:getSelectedIndex()", "0"},
    });
    EXPECT_EQ(global<MenuItemToggle>("t")->getSubItems().size(), 2);
}

TEST_F(MenuBindings, AMenuLinesItsItemsUpAboutItsCentre) {
    ASSERT_EQ(run("m = cc.Menu:new() m:initWithArray({a, b})"), "");
    expectValues({
        {"m:getContentSize().width .. 'x' .. m:getContentSize().height", "960x640"},
        {"m:alignItemsVertically() == m", "true"},
        {"a:getPositionY() .. ' ' .. b:getPositionY()", "17.5 -12.5"},
        {"m:alignItemsVerticallyWithPadding(0) and a:getPositionY() .. ' ' .. b:getPositionY()", "15 -10"},
        {"m:alignItemsHorizontally() and a:getPositionX() .. ' ' .. b:getPositionX()", "-32.5 22.5"},
        {"m:alignItemsHorizontallyWithPadding(10) and a:getPositionX() .. ' ' .. b:getPositionX()", "-35 25"},
        {"a:getPositionY()", "0"},
        {"m:setEnabled(false):isEnabled()", "false"},
        {"m:setEnabled(nil):isEnabled()", "false"},
        {"m:setEnabled(true):isEnabled()", "true"},
    });
}

TEST_F(MenuBindings, AToggleSwitchesItsSubItemsAndIgnoresIndexesPastThem) {
    ASSERT_EQ(run("t = cc.MenuItemToggle:new() t:initWithItem(a) t:addSubItem(b)"), "");
    expectValues({
        {"t:getSelectedItem() == a", "true"},
        {"t:getContentSize().width", "40"},
        {"t:setSelectedIndex(1):getSelectedIndex()", "1"},
        {"t:getSelectedItem() == b", "true"},
        {"t:getContentSize().width", "60"},
        {"t:setSelectedIndex(2):getSelectedIndex()", "1"},
        {"t:setSelectedIndex(-1):getSelectedIndex()", "1"},
        {"t:setSelectedIndex(4294967295):getSelectedIndex()", "1"},
        {"t:activate():getSelectedIndex()", "0"},
        {"t:setEnabled(false):activate():getSelectedIndex()", "0"},
        {"b:isEnabled()", "false"},
        {"cc.MenuItemToggle:new():getSelectedItem()", "nil"},
        {"cc.MenuItemToggle:new():setSelectedIndex(0):getSelectedIndex()", "0"},
    });
}

TEST_F(MenuBindings, NilWhereTheEngineNeedsAnObjectIsRefused) {
    expectRaised({
        {"cc.MenuItemLabel:new():setLabel(nil)", "invalid arguments in function 'lua_duroz2dx_MenuItemLabel_setLabel'"},
        {"cc.MenuItemSprite:new():setNormalImage(nil)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemSprite_setNormalImage'"},
        {"cc.MenuItemToggle:new():addSubItem(nil)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemToggle_addSubItem'"},
        {"cc.MenuItemToggle:new():initWithItem(nil)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemToggle_initWithItem'"},
        {"cc.MenuItemImage:new():setNormalSpriteFrame(nil)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemImage_setNormalSpriteFrame'"},
        {"cc.MenuItemImage:new():setSelectedSpriteFrame(nil)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemImage_setSelectedSpriteFrame'"},
        {"cc.MenuItemImage:new():setDisabledSpriteFrame(nil)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemImage_setDisabledSpriteFrame'"},
    });
    // The looks a sprite item can do without may be cleared.
    ASSERT_EQ(run("s = cc.MenuItemSprite:new() s:setNormalImage(look(10, 10)) s:setSelectedImage(look(5, 5))"), "");
    expectValues({
        {"s:setSelectedImage(nil):getSelectedImage()", "nil"},
        {"s:setDisabledImage(nil):getDisabledImage()", "nil"},
        {"#s:getChildren()", "1"},
    });
}

TEST_F(MenuBindings, GettersOfAbsentObjectsGiveNilAndPresentOnesTheirOwnClass) {
    expectValues({
        {"cc.MenuItemLabel:new():getLabel()", "nil"},
        {"cc.MenuItemSprite:new():getNormalImage()", "nil"},
        {"cc.MenuItemSprite:new():getSelectedImage()", "nil"},
        {"cc.MenuItemSprite:new():getDisabledImage()", "nil"},
        {"tolua.type(cc.MenuItemToggle:new():addSubItem(cc.MenuItemFont:new()):getSelectedItem())",
         "cc.MenuItemFont"},
        {"tolua.type(cc.MenuItemLabel:new():setLabel(cc.MenuItemImage:new()):getLabel())", "cc.MenuItemImage"},
    });
}

TEST_F(MenuBindings, LabelAndFontItemsCarryTheirTextAndFont) {
    ASSERT_EQ(run("cc.MenuItemFont:setFontName('DejaVu Sans') cc.MenuItemFont:setFontSize(20)"), "");
    ASSERT_EQ(run("f = cc.MenuItemFont:new() f:setString('Play')"), "");
    expectValues({
        {"f:getString()", "Play"},
        {"tolua.type(f:getLabel())", "cc.Label"},
        {"f:getContentSize().width == f:getLabel():getContentSize().width", "true"},
        {"f:getFontNameObj() .. ' ' .. f:getFontSizeObj()", "DejaVu Sans 20"},
        {"f:setFontSizeObj(40):getFontSizeObj()", "40"},
        {"f:getLabel():getSystemFontSize()", "40"},
        {"f:setFontNameObj('DejaVu Serif'):getLabel():getSystemFontName()", "DejaVu Serif"},
        {"cc.MenuItemFont:setFontSize(31) == cc.MenuItemFont", "true"},
        {"cc.MenuItemFont:getFontSize()", "31"},
        {"cc.MenuItemFont:setFontName('Serif') == cc.MenuItemFont", "true"},
        {"cc.MenuItemFont:getFontName()", "Serif"},
        {"f:setString(nil):getString()", ""},
        {"cc.MenuItemLabel:new():setLabel(look(3, 4)):setString('x'):getString()", ""},
        {"cc.MenuItemLabel:new():setLabel(look(3, 4)):getContentSize().height", "4"},
    });
    ASSERT_EQ(run("l = cc.MenuItemLabel:new() l:setLabel(cc.Label:createWithSystemFont('Go', 'DejaVu Sans', 20))"),
              "");
    expectValues({
        {"l:getString()", "Go"},
        {"l:setString('Go on'):getString()", "Go on"},
        {"l:getContentSize().width == l:getLabel():getContentSize().width", "true"},
        {"l:getDisabledColor().r .. ',' .. l:getDisabledColor().g", "126,126"},
        {"l:getDisabledColor() ~= l:getDisabledColor()", "true"},
        {"l:setDisabledColor({r = 1, g = 2, b = 3}):setEnabled(false):getLabel():getDisplayedColor().b", "3"},
        {"l:setEnabled(true):getLabel():getDisplayedColor().b", "255"},
    });
    expectRaised({
        {"cc.MenuItemFont.getFontSize()", "error in function 'lua_duroz2dx_MenuItemFont_getFontSize'.\n"
                                          "     argument #1 is '[no object]'; 'cc.MenuItemFont' expected.\n"},
        {"cc.MenuItemFont:setFontSize()", "cc.MenuItemFont:setFontSize has wrong number of arguments: 0, "
                                          "was expecting 1\n "},
    });
}

TEST_F(MenuBindings, InitsThatTakeACallbackEndInAnErrorAndLeaveTheItemAlone) {
    expectRaised({
        {"cc.MenuItemLabel:new():initWithLabel(look(1, 1), function() end)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemLabel_initWithLabel'"},
        {"cc.MenuItemAtlasFont:new():initWithString('1', 'digits.png', 16, 16, 48)",
         "cc.MenuItemAtlasFont:initWithString has wrong number of arguments: 5, was expecting 6 \n"},
        {"cc.MenuItemAtlasFont:new():initWithString('1', 'digits.png', 16, 16, 48, function() end)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemAtlasFont_initWithString'"},
        {"cc.MenuItemFont:new():initWithString('Play', nil)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemFont_initWithString'"},
        {"cc.MenuItemSprite:new():initWithNormalSprite(look(1, 1), nil, nil)",
         "cc.MenuItemSprite:initWithNormalSprite has wrong number of arguments: 3, was expecting 4 \n"},
        {"cc.MenuItemSprite:new():initWithNormalSprite(look(1, 1), nil, nil, print)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemSprite_initWithNormalSprite'"},
        {"cc.MenuItemImage:new():initWithNormalImage('a.png', 'b.png', '', print)",
         "invalid arguments in function 'lua_duroz2dx_MenuItemImage_initWithNormalImage'"},
        {"cc.MenuItemToggle:new():setSelectedIndex()",
         "cc.MenuItemToggle:setSelectedIndex has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.MenuItemToggle.new()", "cc.MenuItemToggle:MenuItemToggle has wrong number of arguments: -1, "
                                    "was expecting 0 \n"},
    });
    ASSERT_EQ(run("s = cc.MenuItemSprite:new() pcall(s.initWithNormalSprite, s, look(7, 7), nil, nil, print)"), "");
    expectValues({{"#s:getChildren()", "0"}});
}

TEST_F(MenuBindings, AnImageItemReachesItsOwnOverridesThroughItsBases) {
    ASSERT_EQ(run("i = cc.MenuItemImage:new() n = look(20, 10) p = look(20, 10) d = look(20, 10) "
                  "i:setNormalImage(n) i:setSelectedImage(p) i:setDisabledImage(d)"),
              "");
    expectValues({
        {"i:init()", "true"},
        {"i:getNormalImage()", "nil"},
        {"i:setNormalImage(n):setSelectedImage(p):setDisabledImage(d):selected() and p:isVisible()", "true"},
        {"n:isVisible()", "false"},
        {"i:isSelected()", "true"},
        {"i:unselected() and n:isVisible()", "true"},
        {"i:setEnabled(false) and d:isVisible()", "true"},
        {"i:isEnabled()", "false"},
        {"i:setEnabled(true):activate() == i", "true"},
        {"i:getContentSize().width", "20"},
        {"i:setEnabled(nil):isEnabled()", "false"},
        {"i:setEnabled(true):rect() ~= i:rect()", "true"},
        {"i:rect().x .. ' ' .. i:rect().y .. ' ' .. i:rect().width", "-10 -5 20"},
    });
}

TEST_F(MenuBindings, AnImageItemShowsTheSpriteFramesItIsGiven) {
    TempDir dir;
    const std::string sheet = writeSolidPng(dir, "sheet.png", 32, 16, 128, 128, 128, 255);
    ASSERT_EQ(run("sheet = '" + sheet + "'"), "");
    ASSERT_EQ(run("i = cc.MenuItemImage:new() i:init() "
                  "i:setNormalSpriteFrame(cc.SpriteFrame:create(sheet, {x = 0, y = 0, width = 16, height = 16})) "
                  "i:setSelectedSpriteFrame(cc.SpriteFrame:create(sheet, {x = 16, y = 0, width = 16, height = 16}))"),
              "");
    expectValues({
        {"i:getNormalImage():getContentSize().height", "16"},
        {"i:getContentSize().width", "16"},
        {"i:selected() and i:getSelectedImage():isVisible()", "true"},
        {"i:getNormalImage():isVisible()", "false"},
    });
    endFrame();
    Director::destroyInstance();
}

TEST_F(MenuBindings, AnActivatedItemRaisesItsScriptEvent) {
    ASSERT_EQ(run("heard = {} f = cc.MenuItemFont:new() f:setTag(7) "
                  "ScriptHandlerMgr:getInstance():registerScriptHandler(f, function(tag, item) "
                  "heard[#heard + 1] = tag .. ' ' .. tostring(item == f) end, 1)"),
              "");
    expectValues({
        {"f:activate() and table.concat(heard, ',')", "7 true"},
        {"f:setEnabled(false):activate() and #heard", "1"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

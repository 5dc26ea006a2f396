#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingScriptEngine.h"

namespace duroz2d {
namespace test {
namespace {

Node* look(float width, float height) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    return node;
}

MenuItem* sized(float width, float height, const MenuItem::Callback& callback = MenuItem::Callback()) {
    MenuItem* item = MenuItem::create(callback);
    item->setContentSize(Size(width, height));
    return item;
}

class MenuItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = new RecordingScriptEngine();
        ScriptEngineManager::getInstance()->setScriptEngine(recorder);
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        ScriptEngineManager::getInstance()->removeScriptEngine();
    }
    static void handToLua(Ref* object) { object->_luaID = object->_ID; }

    RecordingScriptEngine* recorder = nullptr;
};

TEST_F(MenuItemTest, AnItemsRectIsItsBoxAboutItsAnchorInItsParent) {
    MenuItem* item = sized(40, 20);
    item->setPosition(100, 50);
    Rect box = item->rect();
    EXPECT_EQ(box.origin, Vec2(80, 40));
    EXPECT_EQ(box.size, Size(40, 20));
    // What "new" makes is an item already: centred on its position.
    auto* made = new MenuItem();
    EXPECT_EQ(made->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(made->isEnabled());
    made->release();
}

TEST_F(MenuItemTest, ActivationRunsTheCallbackThenReportsTheScriptEvent) {
    std::vector<int> order;
    MenuItem* item = MenuItem::create([&order, this](Ref*) {
        order.push_back(static_cast<int>(recorder->eventKinds.size()));
    });
    handToLua(item);
    item->activate();
    EXPECT_EQ(order, std::vector<int>{0});
    EXPECT_EQ(recorder->eventKinds, std::vector<int32_t>{kMenuClickedEvent});
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(recorder->eventKinds.size(), 1u);
}

TEST_F(MenuItemTest, ALabelItemTakesItsLabelsSizeGrowsWhileSelectedAndGreysWhileDisabled) {
    Node* label = look(80, 30);
    MenuItemLabel* item = MenuItemLabel::create(label);
    EXPECT_EQ(item->getContentSize(), Size(80, 30));
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ZERO);

    item->setScale(2);
    item->selected();
    EXPECT_FLOAT_EQ(item->getScale(), 2 * MenuItemLabel::kZoomWhileSelected);
    item->selected();  // twice is once
    EXPECT_FLOAT_EQ(item->getScale(), 2 * MenuItemLabel::kZoomWhileSelected);
    item->unselected();
    EXPECT_FLOAT_EQ(item->getScale(), 2);
    item->selected();
    item->activate();
    EXPECT_FLOAT_EQ(item->getScale(), 2);

    item->setColor(Color3B(10, 20, 30));
    item->setEnabled(false);
    EXPECT_EQ(label->getDisplayedColor(), item->getDisabledColor());
    item->setDisabledColor(Color3B::RED);
    EXPECT_EQ(label->getDisplayedColor(), Color3B::RED);
    item->setEnabled(true);
    EXPECT_EQ(label->getDisplayedColor(), Color3B(10, 20, 30));

    // A disabled item is not zoomed by a touch.
    item->setEnabled(false);
    item->selected();
    EXPECT_FLOAT_EQ(item->getScale(), 2);
}

TEST_F(MenuItemTest, ALabelItemWithoutALabelOrWithAPlainNodeHasNoText) {
    auto* bare = new MenuItemLabel();
    bare->setString("ignored");
    EXPECT_EQ(bare->getString(), "");
    EXPECT_EQ(bare->getContentSize(), Size::ZERO);
    bare->release();

    MenuItemLabel* item = MenuItemLabel::create(look(10, 10));
    item->setString("ignored");
    EXPECT_EQ(item->getString(), "");
    LogCapture logs;
    Node* owned = look(5, 5);
    Node::create()->addChild(owned);
    item->setLabel(owned);
    EXPECT_NE(item->getLabel(), owned);
    EXPECT_TRUE(logs.contains("another node"));
    item->setLabel(nullptr);
    EXPECT_EQ(item->getChildrenCount(), 0);
    EXPECT_EQ(item->getContentSize(), Size::ZERO);
}

TEST_F(MenuItemTest, FontItemsStartWithTheDefaultFontAndKeepTheirOwn) {
    const std::string name = MenuItemFont::getFontName();
    const int size = MenuItemFont::getFontSize();
    MenuItemFont::setFontName("DejaVu Sans");
    MenuItemFont::setFontSize(24);
    MenuItemFont* item = MenuItemFont::create("Play");
    ASSERT_NE(item, nullptr);
    auto* label = dynamic_cast<Label*>(item->getLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(item->getString(), "Play");
    EXPECT_EQ(item->getFontNameObj(), "DejaVu Sans");
    EXPECT_EQ(item->getFontSizeObj(), 24);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());

    const float width = item->getContentSize().width;
    item->setFontSizeObj(48);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 48);
    EXPECT_GT(item->getContentSize().width, width);
    item->setString("Play again");
    EXPECT_EQ(label->getString(), "Play again");
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    EXPECT_EQ(MenuItemFont::getFontSize(), 24);

    // Made by its constructor alone, a font item makes its label for a text.
    MenuItemFont* made = new MenuItemFont();
    made->setString("Quit");
    EXPECT_EQ(made->getString(), "Quit");
    EXPECT_EQ(made->getFontSizeObj(), 24);
    made->release();

    MenuItemFont::setFontName(name);
    MenuItemFont::setFontSize(size);
}

TEST_F(MenuItemTest, AnAtlasFontItemDrawsItsTextFromTheCharacterMap) {
    TempDir dir;
    // Ten digits of 8 x 12, from '0' on.
    const std::string digits = writeSolidPng(dir, "digits.png", 80, 12, 255, 255, 255, 255);
    MenuItemAtlasFont* item = MenuItemAtlasFont::create("2026", digits, 8, 12, '0');
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getString(), "2026");
    EXPECT_EQ(item->getContentSize(), item->getLabel()->getContentSize());
    EXPECT_GT(item->getContentSize().width, 0);
    Director::destroyInstance();
}

TEST_F(MenuItemTest, AnAtlasFontItemWithoutItsCharacterMapIsNotMade) {
    LogCapture logs;
    EXPECT_EQ(MenuItemAtlasFont::create("123", "no/such/map.png", 16, 16, '0'), nullptr);
    EXPECT_TRUE(logs.contains("no/such/map.png"));
}

TEST_F(MenuItemTest, ASpriteItemShowsTheLookOfItsState) {
    Node* normal = look(50, 20);
    Node* pressed = look(60, 25);
    Node* disabled = look(70, 30);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, disabled);
    EXPECT_EQ(item->getContentSize(), Size(50, 20));
    auto shown = [&] {
        std::vector<bool> visible;
        for (Node* node : {normal, pressed, disabled}) {
            visible.push_back(node->isVisible());
        }
        return visible;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    item->unselected();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    item->selected();  // a disabled item keeps its disabled look
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));

    // Without looks of their own the states show the normal one.
    item->setDisabledImage(nullptr);
    EXPECT_EQ(disabled->getParent(), nullptr);
    item->setEnabled(true);
    item->setSelectedImage(nullptr);
    item->selected();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(item->getChildrenCount(), 1);
}

TEST_F(MenuItemTest, OneNodeMayServeAsTwoLooksAndAnotherNodesChildAsNone) {
    Node* normal = look(50, 20);
    MenuItemSprite* item = MenuItemSprite::create(normal, normal);
    EXPECT_EQ(item->getChildrenCount(), 1);
    item->setSelectedImage(look(5, 5));
    EXPECT_EQ(normal->getParent(), item);  // still the normal look
    EXPECT_EQ(item->getChildrenCount(), 2);

    LogCapture logs;
    Node* elsewhere = Node::create();
    Node* owned = look(1, 1);
    elsewhere->addChild(owned);
    item->setDisabledImage(owned);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(owned->getParent(), elsewhere);
    EXPECT_TRUE(logs.contains("another node"));

    item->setNormalImage(look(90, 45));
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(90, 45));
}

// A white RGBA image file below the directory; its full path.
std::string image(const TempDir& dir, const std::string& name, int width, int height) {
    return writeSolidPng(dir, name, width, height, 255, 255, 255, 255);
}

TEST_F(MenuItemTest, ImageItemsTakeTheirLooksFromImageFiles) {
    TempDir dir;
    const std::string play = image(dir, "play.png", 40, 16);
    MenuItemImage* item = MenuItemImage::create(play, image(dir, "play-down.png", 44, 18));
    ASSERT_NE(item, nullptr);
    auto* normal = dynamic_cast<Sprite*>(item->getNormalImage());
    auto* selected = dynamic_cast<Sprite*>(item->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 16));
    EXPECT_EQ(selected->getContentSize(), Size(44, 18));
    EXPECT_EQ(item->getNormalImageName(), play);
    // One texture per file, however many items show it.
    MenuItemImage* again = MenuItemImage::create(play, play, play);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(static_cast<Sprite*>(again->getDisabledImage())->getTexture(), normal->getTexture());
    Director::destroyInstance();
}

TEST_F(MenuItemTest, AFileThatGivesNoImageLeavesItsLookOut) {
    TempDir dir;
    const std::string missing = dir.path() + "missing.png";
    const std::string broken = dir.write("broken.png", "not an image");
    LogCapture logs;
    MenuItemImage* item = MenuItemImage::create(image(dir, "play.png", 4, 4), missing, broken);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->getNormalImage(), nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getSelectedImageName(), missing);
    EXPECT_TRUE(logs.contains("no sprite can be made from '" + missing + "'"));
    EXPECT_TRUE(logs.contains("no sprite can be made from '" + broken + "'"));
    item->selected();
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    MenuItemImage* empty = MenuItemImage::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getNormalImage(), nullptr);
    empty->setNormalImage(look(30, 30));
    EXPECT_EQ(empty->getContentSize(), Size(30, 30));
    Director::destroyInstance();
}

TEST_F(MenuItemTest, ImageItemsTakeLooksFromSpriteFrames) {
    TempDir dir;
    const std::string sheet = image(dir, "sheet.png", 64, 32);
    MenuItemImage* item = MenuItemImage::create();
    item->setNormalSpriteFrame(SpriteFrame::create(sheet, Rect(0, 0, 20, 10)));
    item->setSelectedSpriteFrame(SpriteFrame::create(sheet, Rect(20, 0, 20, 10)));
    item->setDisabledSpriteFrame(SpriteFrame::create(sheet, Rect(40, 0, 20, 10)));
    auto* normal = dynamic_cast<Sprite*>(item->getNormalImage());
    auto* selected = dynamic_cast<Sprite*>(item->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(item->getDisabledImage(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(20, 10));
    EXPECT_EQ(selected->getTextureRect(), Rect(20, 0, 20, 10));
    EXPECT_EQ(selected->getTexture(), normal->getTexture());

    LogCapture logs;
    item->setNormalSpriteFrame(SpriteFrame::create(dir.path() + "missing.png", Rect(0, 0, 5, 5)));
    item->setNormalSpriteFrame(nullptr);
    EXPECT_EQ(item->getNormalImage(), normal);
    EXPECT_EQ(logs.count("no sprite can be made from a sprite frame"), 2u);
    Director::destroyInstance();
}

class MenuItemToggleTest : public MenuItemTest {
protected:
    void SetUp() override {
        MenuItemTest::SetUp();
        for (float width : {10.0f, 20.0f, 30.0f}) {
            items.pushBack(sized(width, width / 2));
        }
        toggle = MenuItemToggle::createWithCallback([this](Ref* sender) { senders.push_back(sender); }, items);
    }
    MenuItem* shownChild() const {
        return toggle->getChildrenCount() == 1 ? static_cast<MenuItem*>(toggle->getChildren().at(0)) : nullptr;
    }

    Vector<MenuItem*> items;
    MenuItemToggle* toggle = nullptr;
    std::vector<Ref*> senders;
};

TEST_F(MenuItemToggleTest, StartsOnItsFirstItemAndTakesItsSize) {
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getSelectedItem(), items.at(0));
    EXPECT_EQ(shownChild(), items.at(0));
    EXPECT_EQ(toggle->getContentSize(), Size(10, 5));
    EXPECT_EQ(items.at(0)->getPosition(), Vec2(5, 2.5f));
}

TEST_F(MenuItemToggleTest, EachActivationMovesOnAndWrapsAround) {
    const std::vector<unsigned int> expected = {1, 2, 0, 1};
    for (unsigned int index : expected) {
        toggle->activate();
        EXPECT_EQ(toggle->getSelectedIndex(), index);
        EXPECT_EQ(shownChild(), items.at(index));
        EXPECT_EQ(toggle->getContentSize(), items.at(index)->getContentSize());
    }
    EXPECT_EQ(senders, std::vector<Ref*>(expected.size(), toggle));
}

TEST_F(MenuItemToggleTest, AnIndexPastTheLastItemChangesNothing) {
    toggle->setSelectedIndex(2);
    toggle->setSelectedIndex(3);
    toggle->setSelectedIndex(0xffffffffu);
    EXPECT_EQ(toggle->getSelectedIndex(), 2u);
    EXPECT_EQ(shownChild(), items.at(2));
    MenuItemToggle* empty = MenuItemToggle::create();
    empty->setSelectedIndex(0);
    empty->activate();
    EXPECT_EQ(empty->getSelectedItem(), nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0);
}

TEST_F(MenuItemToggleTest, DisablingReachesEverySubItemAndStopsTheSwitching) {
    toggle->setEnabled(false);
    for (MenuItem* item : items) {
        EXPECT_FALSE(item->isEnabled());
    }
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(senders.empty());
    toggle->setEnabled(true);
    EXPECT_TRUE(items.at(2)->isEnabled());
}

TEST_F(MenuItemToggleTest, SelectionIsPassedToTheItemOnShow) {
    toggle->selected();
    EXPECT_TRUE(items.at(0)->isSelected());
    toggle->unselected();
    EXPECT_FALSE(items.at(0)->isSelected());
}

TEST_F(MenuItemToggleTest, NewSubItemsReplaceTheOldAndTheFirstShows) {
    Vector<MenuItem*> others;
    others.pushBack(sized(7, 7));
    others.pushBack(sized(8, 8));
    toggle->activate();
    toggle->setSubItems(others);
    EXPECT_EQ(items.at(1)->getParent(), nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(shownChild(), others.at(0));
    // Its own list again keeps it.
    toggle->setSubItems(toggle->getSubItems());
    EXPECT_EQ(toggle->getSubItems().size(), 2);
}

TEST_F(MenuItemToggleTest, AToggleGivenItsFirstItemShowsIt) {
    auto* made = new MenuItemToggle();
    made->addSubItem(nullptr);
    EXPECT_EQ(made->getSubItems().size(), 0);
    MenuItem* first = sized(4, 4);
    made->addSubItem(first);
    made->addSubItem(sized(6, 6));
    EXPECT_EQ(made->getSelectedItem(), first);
    EXPECT_EQ(first->getParent(), made);
    EXPECT_EQ(made->getContentSize(), Size(4, 4));
    made->release();
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

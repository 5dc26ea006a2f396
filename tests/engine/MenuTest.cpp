#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/Menu.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventTouch.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/base/Touch.h"
#include "tests/support/RecordingScriptEngine.h"

namespace duroz2d {
namespace test {
namespace {

struct Box {
    float width;
    float height;
    float scale;
};

// One line-up: the items, how they are lined up, where their centres go.
struct AlignmentCase {
    const char* name;
    std::vector<Box> boxes;
    bool vertical;
    float padding;  // kDefault: the call without a padding
    std::vector<Vec2> centres;
};

constexpr float kDefault = -1000;

const AlignmentCase kAlignments[] = {
    {"a column with padding", {{40, 20, 1}, {40, 40, 1}}, true, 5, {{0, 22.5f}, {0, -12.5f}}},
    {"a column at the default padding", {{10, 10, 1}, {10, 10, 1}}, true, kDefault, {{0, 7.5f}, {0, -7.5f}}},
    {"a row of three", {{30, 5, 1}, {50, 5, 1}, {20, 5, 1}}, false, 10, {{-45, 0}, {5, 0}, {50, 0}}},
    {"a row at the default padding", {{10, 1, 1}, {20, 1, 1}}, false, kDefault, {{-12.5f, 0}, {7.5f, 0}}},
    {"a scaled item takes its scaled share", {{30, 5, 2}, {40, 5, 1}}, false, 0, {{-20, 0}, {30, 0}}},
    {"a scaled column", {{5, 10, 0.5f}, {5, 10, 1}}, true, 0, {{0, 5}, {0, -2.5f}}},
    {"overlapping under a negative padding", {{20, 20, 1}, {20, 20, 1}}, false, -10, {{-5, 0}, {5, 0}}},
    {"one item sits on the origin", {{70, 30, 1}}, true, 12, {{0, 0}}},
    {"no items", {}, false, 5, {}},
};

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        ScriptEngineManager::getInstance()->setScriptEngine(recorder);
        director->runWithScene(scene);
        director->stepFrame(0.0f);
    }
    ~MenuTest() override {
        finger->release();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Director::destroyInstance();
    }

    MenuItem* item(const std::string& name, float width, float height) {
        MenuItem* made = MenuItem::create([this, name](Ref*) { heard.push_back(name); });
        made->setContentSize(Size(width, height));
        made->_luaID = made->_ID;  // as if a script held it: it reports its taps
        return made;
    }

    // A menu in the running scene with two 100 x 40 items, "top" at (0, 50)
    // and "bottom" at (0, -50) from the window's centre.
    Menu* twoItemMenu() {
        top = item("top", 100, 40);
        bottom = item("bottom", 100, 40);
        Vector<MenuItem*> items;
        items.pushBack(top);
        items.pushBack(bottom);
        Menu* menu = Menu::createWithArray(items);
        top->setPosition(0, 50);
        bottom->setPosition(0, -50);
        scene->addChild(menu);
        return menu;
    }

    // A touch at a point of the window, y counted from its bottom.
    void touch(EventTouch::EventCode code, float x, float y) {
        const float windowHeight = director->getWinSize().height;
        finger->setTouchInfo(1, x, windowHeight - y);
        auto* event = new EventTouch();
        event->setEventCode(code);
        event->setTouches({finger});
        director->getEventDispatcher()->dispatchEvent(event);
        event->release();
    }

    // The menu script events the items reported.
    int taps() const {
        return static_cast<int>(std::count(recorder->eventKinds.begin(), recorder->eventKinds.end(), kMenuClickedEvent));
    }

    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    RecordingScriptEngine* recorder = new RecordingScriptEngine();
    Touch* finger = new Touch();
    MenuItem* top = nullptr;
    MenuItem* bottom = nullptr;
    std::vector<std::string> heard;
};

TEST_F(MenuTest, ItemsLineUpAboutTheMenusOrigin) {
    for (const AlignmentCase& c : kAlignments) {
        Menu* menu = Menu::create();
        std::vector<MenuItem*> items;
        for (const Box& box : c.boxes) {
            MenuItem* made = item("", box.width, box.height);
            made->setScale(box.scale);
            made->setPosition(999, 999);
            menu->addChild(made);
            items.push_back(made);
        }
        if (c.vertical) {
            c.padding == kDefault ? menu->alignItemsVertically() : menu->alignItemsVerticallyWithPadding(c.padding);
        } else {
            c.padding == kDefault ? menu->alignItemsHorizontally() : menu->alignItemsHorizontallyWithPadding(c.padding);
        }
        ASSERT_EQ(items.size(), c.centres.size()) << c.name;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_FLOAT_EQ(items[i]->getPosition().x, c.centres[i].x) << c.name << ", item " << i;
            EXPECT_FLOAT_EQ(items[i]->getPosition().y, c.centres[i].y) << c.name << ", item " << i;
        }
    }
}

TEST_F(MenuTest, AMenuCoversTheWindowAboutItsCentre) {
    Menu* menu = Menu::create();
    EXPECT_EQ(menu->getContentSize(), director->getWinSize());
    EXPECT_EQ(menu->getPosition(), Vec2(480, 320));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
}

TEST_F(MenuTest, ItemsKeepTheOrderTheyCameInAndNoneIsTakenTwice) {
    MenuItem* a = item("a", 1, 1);
    Vector<MenuItem*> items;
    items.pushBack(a);
    items.pushBack(item("b", 1, 1));
    items.pushBack(a);
    Menu* menu = Menu::createWithArray(items);
    EXPECT_EQ(menu->getChildrenCount(), 2);
    EXPECT_EQ(menu->getChildren().at(0), a);
    EXPECT_EQ(menu->getChildren().at(1)->getLocalZOrder(), 1);
}

TEST_F(MenuTest, ATouchThatLiftsOnAnItemActivatesIt) {
    twoItemMenu();
    touch(EventTouch::EventCode::BEGAN, 480, 375);
    EXPECT_TRUE(top->isSelected());
    touch(EventTouch::EventCode::ENDED, 480, 375);
    EXPECT_FALSE(top->isSelected());
    EXPECT_EQ(heard, std::vector<std::string>{"top"});
    EXPECT_EQ(taps(), 1);
}

TEST_F(MenuTest, TheItemUnderTheFingerIsTheSelectedOne) {
    Menu* menu = twoItemMenu();
    touch(EventTouch::EventCode::BEGAN, 480, 375);
    EXPECT_EQ(menu->getState(), Menu::State::TRACKING_TOUCH);
    touch(EventTouch::EventCode::MOVED, 480, 265);
    EXPECT_FALSE(top->isSelected());
    EXPECT_TRUE(bottom->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), bottom);
    touch(EventTouch::EventCode::MOVED, 100, 100);
    EXPECT_FALSE(bottom->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touch(EventTouch::EventCode::ENDED, 100, 100);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);

    touch(EventTouch::EventCode::BEGAN, 480, 375);
    touch(EventTouch::EventCode::MOVED, 480, 265);
    touch(EventTouch::EventCode::ENDED, 480, 265);
    EXPECT_EQ(heard, std::vector<std::string>{"bottom"});
}

TEST_F(MenuTest, ATouchBesideTheItemsIsLeftToOthers) {
    Menu* menu = twoItemMenu();
    touch(EventTouch::EventCode::BEGAN, 480, 320);  // between the two
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    touch(EventTouch::EventCode::ENDED, 480, 375);
    EXPECT_TRUE(heard.empty());
}

TEST_F(MenuTest, ACancelledTouchActivatesNothing) {
    Menu* menu = twoItemMenu();
    touch(EventTouch::EventCode::BEGAN, 480, 375);
    touch(EventTouch::EventCode::CANCELLED, 480, 375);
    EXPECT_FALSE(top->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    EXPECT_TRUE(heard.empty());
}

TEST_F(MenuTest, TheItemOnTopIsTouchedFirst) {
    Menu* menu = twoItemMenu();
    bottom->setPosition(0, 60);  // overlaps the top item
    touch(EventTouch::EventCode::BEGAN, 480, 375);
    touch(EventTouch::EventCode::ENDED, 480, 375);
    EXPECT_EQ(heard, std::vector<std::string>{"bottom"});
    menu->reorderChild(top, 5);
    touch(EventTouch::EventCode::BEGAN, 480, 375);
    touch(EventTouch::EventCode::ENDED, 480, 375);
    EXPECT_EQ(heard, (std::vector<std::string>{"bottom", "top"}));
}

TEST_F(MenuTest, DisabledOrHiddenMenusAndItemsClaimNoTouch) {
    Menu* menu = twoItemMenu();
    auto tap = [this](float y) {
        touch(EventTouch::EventCode::BEGAN, 480, y);
        touch(EventTouch::EventCode::ENDED, 480, y);
    };
    top->setEnabled(false);
    tap(375);
    top->setEnabled(true);
    top->setVisible(false);
    tap(375);
    top->setVisible(true);
    menu->setEnabled(false);
    EXPECT_FALSE(menu->isEnabled());
    tap(375);
    menu->setEnabled(true);
    menu->setVisible(false);
    tap(375);
    menu->setVisible(true);
    scene->setVisible(false);
    tap(375);
    scene->setVisible(true);
    EXPECT_TRUE(heard.empty());
    tap(265);
    EXPECT_EQ(heard, std::vector<std::string>{"bottom"});
}

TEST_F(MenuTest, AnItemRemovedMidTouchIsTrackedNoMore) {
    Menu* menu = twoItemMenu();
    top->retain();
    touch(EventTouch::EventCode::BEGAN, 480, 375);
    menu->removeChild(top);
    EXPECT_FALSE(top->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::WAITING);
    touch(EventTouch::EventCode::ENDED, 480, 375);
    EXPECT_TRUE(heard.empty());
    top->release();
}

TEST_F(MenuTest, AnItemMayTakeItsMenuAwayWhenActivated) {
    Menu* menu = twoItemMenu();
    top->setCallback([menu, this](Ref*) {
        heard.push_back("gone");
        menu->removeFromParent();
    });
    touch(EventTouch::EventCode::BEGAN, 480, 375);
    touch(EventTouch::EventCode::ENDED, 480, 375);
    EXPECT_EQ(heard, std::vector<std::string>{"gone"});
}

TEST_F(MenuTest, AMenuInitialisedTwiceActivatesOncePerTouch) {
    Menu* menu = twoItemMenu();
    menu->initWithArray(Vector<MenuItem*>());
    top->setPosition(0, 50);
    touch(EventTouch::EventCode::BEGAN, 480, 375);
    touch(EventTouch::EventCode::ENDED, 480, 375);
    EXPECT_EQ(heard, std::vector<std::string>{"top"});
}

TEST_F(MenuTest, AToggleInAMenuSwitchesOnATap) {
    Vector<MenuItem*> subItems;
    subItems.pushBack(item("on", 100, 40));
    subItems.pushBack(item("off", 100, 40));
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback([this](Ref*) { heard.push_back("toggle"); }, subItems);
    Menu* menu = Menu::createWithItem(toggle);
    scene->addChild(menu);
    touch(EventTouch::EventCode::BEGAN, 480, 320);
    EXPECT_TRUE(subItems.at(0)->isSelected());
    touch(EventTouch::EventCode::ENDED, 480, 320);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(heard, std::vector<std::string>{"toggle"});
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "desktop/fake/FakeMenuBar.h"
#include "simulator/player/PlayerMenuServiceWin.h"
#include "tests/support/LogCapture.h"

using player::PlayerMenuItem;
using player::PlayerMenuItemWin;
using player::PlayerMenuServiceWin;
using Ids = std::vector<std::string>;

namespace {

void drainAutoreleasePool() {
    duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

class PlayerMenuService : public ::testing::Test {
protected:
    PlayerMenuService() : service(std::make_unique<PlayerMenuServiceWin>(&bar)) {}
    ~PlayerMenuService() override {
        service.reset();
        drainAutoreleasePool();
    }

    PlayerMenuItemWin* add(const std::string& id, const std::string& parent = "",
                           int order = PlayerMenuServiceWin::kAppendOrder) {
        return static_cast<PlayerMenuItemWin*>(service->addItem(id, id + " title", parent, order));
    }

    Ids shown(const std::string& parent = "") const { return service->getMenuModel().childrenOf(parent); }

    const desktop::MenuItem& entry(const std::string& id) const { return *service->getMenuModel().find(id); }

    desktop::fake::FakeMenuBar bar;
    std::unique_ptr<PlayerMenuServiceWin> service;
};

}  // namespace

TEST_F(PlayerMenuService, TheBarShowsTheServiceModel) {
    EXPECT_EQ(bar.model, &service->getMenuModel());
    EXPECT_EQ(service->getRoot().getMenuId(), "__ROOT__");
    EXPECT_EQ(service->getRoot().getCommandId(), 0);
    service.reset();
    EXPECT_EQ(bar.model, nullptr);
    EXPECT_FALSE(bar.handler);
}

TEST_F(PlayerMenuService, CommandIdsFollowOneAnotherAcrossParents) {
    PlayerMenuItemWin* file = add("FILE_MENU");
    PlayerMenuItemWin* exit = add("EXIT_MENU", "FILE_MENU");
    PlayerMenuItemWin* view = add("VIEW_MENU");
    ASSERT_TRUE(file && exit && view);
    EXPECT_GE(file->getCommandId(), 0x1001);
    EXPECT_EQ(exit->getCommandId(), file->getCommandId() + 1);
    EXPECT_EQ(view->getCommandId(), file->getCommandId() + 2);
    EXPECT_EQ(service->findItemByCommandId(exit->getCommandId()), exit);
    EXPECT_EQ(service->findItemByCommandId(0), nullptr);
    EXPECT_EQ(service->findItemByCommandId(0xFFFE), nullptr);
}

TEST_F(PlayerMenuService, TheCounterIsSharedByEveryService) {
    PlayerMenuItemWin* first = add("A");
    desktop::fake::FakeMenuBar otherBar;
    PlayerMenuServiceWin other(&otherBar);
    auto* second = static_cast<PlayerMenuItemWin*>(other.addItem("A", "A"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->getCommandId(), first->getCommandId() + 1);
}

TEST_F(PlayerMenuService, OrdersPlaceAndRenumber) {
    add("VIEW_MENU");
    add("A", "VIEW_MENU");
    add("B", "VIEW_MENU");
    PlayerMenuItemWin* first = add("FIRST", "VIEW_MENU", 0);
    PlayerMenuItemWin* negative = add("NEGATIVE", "VIEW_MENU", -3);
    PlayerMenuItemWin* middle = add("MIDDLE", "VIEW_MENU", 2);
    EXPECT_EQ(shown("VIEW_MENU"), (Ids{"NEGATIVE", "FIRST", "MIDDLE", "A", "B"}));
    const auto& children = static_cast<PlayerMenuItemWin*>(service->getItem("VIEW_MENU"))->getChildren();
    for (ssize_t index = 0; index < children.size(); ++index) {
        EXPECT_EQ(children.at(index)->getOrder(), index);
        EXPECT_EQ(children.at(index)->getMenuId(), shown("VIEW_MENU")[static_cast<size_t>(index)]);
    }
    EXPECT_EQ(negative->getOrder(), 0);
    EXPECT_EQ(first->getOrder(), 1);
    EXPECT_EQ(middle->getOrder(), 2);
}

TEST_F(PlayerMenuService, TwoArgumentFormAppendsAtTheTopLevel) {
    service->addItem("FILE_MENU", "File");
    service->addItem("VIEW_MENU", "View");
    EXPECT_EQ(shown(), (Ids{"FILE_MENU", "VIEW_MENU"}));
    EXPECT_EQ(service->getItem("VIEW_MENU")->getOrder(), 1);
    EXPECT_EQ(entry("FILE_MENU").title, "File");
}

TEST_F(PlayerMenuService, UnknownParentMeansTheTopLevelWithoutALogLine) {
    duroz2d::test::LogCapture log;
    PlayerMenuItemWin* item = add("ORPHAN", "NO_SUCH_MENU");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParent(), &service->getRoot());
    EXPECT_EQ(shown(), Ids{"ORPHAN"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlayerMenuService, AFirstChildMakesAGroup) {
    PlayerMenuItemWin* view = add("VIEW_MENU");
    EXPECT_FALSE(view->isGroup());
    add("REFRESH_MENU", "VIEW_MENU");
    EXPECT_TRUE(view->isGroup());
    EXPECT_EQ(shown("VIEW_MENU"), Ids{"REFRESH_MENU"});
}

TEST_F(PlayerMenuService, RefusesBadIdsWithOneLineAndNoCommandId) {
    PlayerMenuItemWin* before = add("FILE_MENU");
    duroz2d::test::LogCapture log;
    EXPECT_EQ(service->addItem("", "Title"), nullptr);
    EXPECT_EQ(service->addItem("ID", ""), nullptr);
    EXPECT_EQ(service->addItem("FILE_MENU", "Again"), nullptr);
    EXPECT_EQ(log.lines(), (Ids{"MenuServiceWin::addItem() - menuId and title must is non-empty",
                                "MenuServiceWin::addItem() - menuId and title must is non-empty",
                                "MenuServiceWin::addItem() - menu id (FILE_MENU) is exists"}));
    PlayerMenuItemWin* after = add("VIEW_MENU");
    EXPECT_EQ(after->getCommandId(), before->getCommandId() + 1);
    EXPECT_EQ(entry("FILE_MENU").title, "FILE_MENU title");
}

TEST_F(PlayerMenuService, DashMakesASeparator) {
    service->addItem("VIEW_MENU", "View");
    service->addItem("DIRECTION_MENU_SEP", "-", "VIEW_MENU", PlayerMenuServiceWin::kAppendOrder);
    EXPECT_TRUE(entry("DIRECTION_MENU_SEP").isSeparator());
    EXPECT_FALSE(entry("VIEW_MENU").isSeparator());
}

TEST_F(PlayerMenuService, CheckAndEnableAreIndependent) {
    PlayerMenuItem* zoom = add("VIEW_SCALE_MENU_50");
    zoom->setChecked(true);
    EXPECT_TRUE(zoom->isChecked());
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_TRUE(entry("VIEW_SCALE_MENU_50").checked);
    EXPECT_TRUE(entry("VIEW_SCALE_MENU_50").enabled);
    zoom->setEnabled(false);
    EXPECT_TRUE(zoom->isChecked());
    EXPECT_FALSE(entry("VIEW_SCALE_MENU_50").enabled);
    EXPECT_TRUE(entry("VIEW_SCALE_MENU_50").checked);
    zoom->setChecked(false);
    EXPECT_FALSE(entry("VIEW_SCALE_MENU_50").checked);
    EXPECT_FALSE(zoom->isEnabled());
}

TEST_F(PlayerMenuService, Titles) {
    PlayerMenuItem* item = add("ITEM");
    duroz2d::test::LogCapture log;
    item->setTitle("");
    EXPECT_TRUE(log.contains("MenuServiceWin::setTitle() - can not set menu title to empty, menu id (ITEM)"));
    EXPECT_EQ(item->getTitle(), "ITEM title");
    item->setTitle("-");
    EXPECT_EQ(item->getTitle(), "-");
    EXPECT_TRUE(entry("ITEM").isSeparator());
    item->setTitle("Back");
    EXPECT_EQ(entry("ITEM").title, "Back");
    item->setAuxString("kept nowhere");
    EXPECT_EQ(item->getAuxString(), "");
}

TEST_F(PlayerMenuService, GettingAnUnknownIdLogs) {
    add("FILE_MENU");
    EXPECT_NE(service->getItem("FILE_MENU"), nullptr);
    duroz2d::test::LogCapture log;
    EXPECT_EQ(service->getItem("NOPE"), nullptr);
    EXPECT_EQ(log.lines(), Ids{"MenuServiceWin::getItem() - Invalid menu id (NOPE)"});
}

TEST_F(PlayerMenuService, RemovingAGroupRemovesItsChildrenFirst) {
    add("FILE_MENU");
    add("VIEW_MENU");
    add("SIZE_0", "VIEW_MENU");
    add("SIZE_1", "VIEW_MENU");
    add("HELP_MENU");
    const uint16_t childId = static_cast<PlayerMenuItemWin*>(service->getItem("SIZE_1"))->getCommandId();
    drainAutoreleasePool();

    duroz2d::test::LogCapture log;
    EXPECT_TRUE(service->removeItem("VIEW_MENU"));
    EXPECT_EQ(log.lines(), (Ids{"MenuServiceWin::removeItem() - remove menu item (SIZE_0)",
                                "PlayerMenuItemWin::~PlayerMenuItemWin() - SIZE_0",
                                "MenuServiceWin::removeItem() - remove menu item (SIZE_1)",
                                "PlayerMenuItemWin::~PlayerMenuItemWin() - SIZE_1",
                                "MenuServiceWin::removeItem() - remove menu item (VIEW_MENU)",
                                "PlayerMenuItemWin::~PlayerMenuItemWin() - VIEW_MENU (HMENU)"}));
    log.clear();
    EXPECT_EQ(service->getItem("VIEW_MENU"), nullptr);
    EXPECT_EQ(service->getItem("SIZE_0"), nullptr);
    EXPECT_EQ(service->findItemByCommandId(childId), nullptr);
    EXPECT_FALSE(service->getMenuModel().contains("SIZE_1"));
    EXPECT_EQ(shown(), (Ids{"FILE_MENU", "HELP_MENU"}));
    EXPECT_EQ(service->getItem("HELP_MENU")->getOrder(), 1);
}

TEST_F(PlayerMenuService, RemovingAnUnknownIdFails) {
    duroz2d::test::LogCapture log;
    EXPECT_FALSE(service->removeItem("NOPE"));
    EXPECT_EQ(log.lines(), Ids{"MenuServiceWin::removeItem() - Invalid menu id (NOPE)"});
}

TEST_F(PlayerMenuService, AnItemHeldPastItsRemovalNamesNoParent) {
    add("VIEW_MENU");
    PlayerMenuItemWin* item = add("REFRESH_MENU", "VIEW_MENU");
    item->retain();
    drainAutoreleasePool();
    EXPECT_TRUE(service->removeItem("REFRESH_MENU"));
    EXPECT_EQ(item->getParent(), nullptr);
    duroz2d::test::LogCapture log;
    item->setChecked(true);
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(log.contains("MenuServiceWin::setChecked() - set menu checked failed, menu id (REFRESH_MENU)"));
    service.reset();
    item->release();
}

TEST_F(PlayerMenuService, TheMenuBarGateGreysOnlyTheTopLevel) {
    PlayerMenuItem* file = add("FILE_MENU");
    add("EXIT_MENU", "FILE_MENU");
    PlayerMenuItem* help = add("HELP_MENU");
    help->setChecked(true);
    service->enableMenuBar(false);
    EXPECT_FALSE(entry("FILE_MENU").enabled);
    EXPECT_FALSE(entry("HELP_MENU").enabled);
    EXPECT_TRUE(entry("HELP_MENU").checked);
    EXPECT_TRUE(entry("EXIT_MENU").enabled);
    EXPECT_TRUE(file->isEnabled());
    // An item enabled while its bar is off stays grey until the bar is back.
    file->setEnabled(true);
    EXPECT_FALSE(entry("FILE_MENU").enabled);
    service->enableMenuBar(true);
    EXPECT_TRUE(entry("FILE_MENU").enabled);
    EXPECT_TRUE(entry("HELP_MENU").enabled);
}

TEST_F(PlayerMenuService, ClicksOnTheBarReachTheItem) {
    PlayerMenuItemWin* refresh = add("REFRESH_MENU");
    std::vector<PlayerMenuItemWin*> clicked;
    service->setItemClickHandler([&](PlayerMenuItemWin* item) { clicked.push_back(item); });
    EXPECT_TRUE(bar.click("REFRESH_MENU"));
    EXPECT_FALSE(bar.click("NOPE"));
    EXPECT_TRUE(service->clickItem("REFRESH_MENU"));
    EXPECT_FALSE(service->clickItem("NOPE"));
    EXPECT_EQ(clicked, (std::vector<PlayerMenuItemWin*>{refresh, refresh}));
    // Clicking changes no check mark: the listeners decide.
    EXPECT_FALSE(refresh->isChecked());
}

TEST_F(PlayerMenuService, DestroyingTheServiceReleasesTheWholeTree) {
    add("VIEW_MENU");
    add("SIZES", "VIEW_MENU");
    add("SIZE_0", "SIZES");
    add("SIZE_1", "SIZES");
    add("FILE_MENU");
    drainAutoreleasePool();
    duroz2d::test::LogCapture log;
    service.reset();
    // The five items and the root.
    EXPECT_EQ(log.count("PlayerMenuItemWin::~PlayerMenuItemWin() - "), 6u);
    EXPECT_TRUE(log.contains("PlayerMenuItemWin::~PlayerMenuItemWin() - __ROOT__ (HMENU)"));
    EXPECT_TRUE(log.contains("PlayerMenuItemWin::~PlayerMenuItemWin() - SIZES (HMENU)"));
}

TEST_F(PlayerMenuService, WorksWithoutAMenuBar) {
    PlayerMenuServiceWin alone(nullptr);
    ASSERT_NE(alone.addItem("FILE_MENU", "File"), nullptr);
    EXPECT_TRUE(alone.getMenuModel().contains("FILE_MENU"));
    EXPECT_TRUE(alone.removeItem("FILE_MENU"));
}

// Run in a child process: the counter is the process's, and the tests
// around this one still need ids.
TEST(PlayerMenuServiceDeathTest, RefusesItemsOnceTheCommandIdsRunOut) {
    EXPECT_EXIT(
        {
            PlayerMenuServiceWin service(nullptr);
            duroz2d::test::LogCapture log;
            int added = 0;
            // Spread over small menus: each insertion costs its menu's length.
            std::string group;
            while (added < 70000) {
                if (added % 256 == 0) {
                    group = "GROUP_" + std::to_string(added);
                    if (!service.addItem(group, "Group")) {
                        break;
                    }
                }
                if (!service.addItem("ITEM_" + std::to_string(added), "Item", group, 9999)) {
                    break;
                }
                ++added;
            }
            const bool refused = log.contains("MenuServiceWin::addItem() - no command id left, menu id (");
            std::exit(refused && service.findItemByCommandId(0xFFFF) && added < 70000 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

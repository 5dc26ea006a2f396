#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "desktop/MenuModel.h"
#include "desktop/qt/QtMenuBar.h"
#include "tests/desktop/QtTestApplication.h"

using desktop::MenuItem;
using desktop::MenuModel;
using desktop::qt::QtMenuBar;

namespace {

MenuItem item(const std::string& id, const std::string& title, bool checked = false, bool enabled = true) {
    MenuItem made;
    made.id = id;
    made.title = title;
    made.checked = checked;
    made.enabled = enabled;
    return made;
}

std::vector<std::string> namesOf(const QList<QAction*>& actions) {
    std::vector<std::string> names;
    for (const QAction* action : actions) {
        names.push_back(action->objectName().toStdString());
    }
    return names;
}

class QtMenuBarTest : public desktop::test::QtTest {
protected:
    void SetUp() override {
        model.add(item("FILE_MENU", "File"));
        model.add(item("EXIT_MENU", "Exit"), "FILE_MENU");
        model.add(item("VIEW_MENU", "View"));
        model.add(item("VIEWSIZE_ITEM_MENU_0", "iPhone 3Gs (320x480)"), "VIEW_MENU");
        model.add(item("VIEWSIZE_ITEM_MENU_1", "iPhone 4 (640x960)", true), "VIEW_MENU");
        model.add(item("DIRECTION_MENU_SEP", "-"), "VIEW_MENU");
        model.add(item("DIRECTION_PORTRAIT_MENU", "Portrait", false, false), "VIEW_MENU");
        model.add(item("HELP_MENU", "Help"));
        model.add(item("ABOUT_MENUITEM", "About"), "HELP_MENU");
    }

    QList<QAction*> viewActions() const { return menus.action("VIEW_MENU")->menu()->actions(); }

    MenuModel model;
    QMenuBar bar;
    QtMenuBar menus{&bar};
};

TEST_F(QtMenuBarTest, BuiltFromTheModelWithIdsChecksEnabledStatesAndOrder) {
    menus.setModel(&model);

    EXPECT_EQ(namesOf(bar.actions()), (std::vector<std::string>{"FILE_MENU", "VIEW_MENU", "HELP_MENU"}));
    EXPECT_EQ(bar.actions().at(1)->text().toStdString(), "View");
    ASSERT_NE(menus.action("VIEW_MENU")->menu(), nullptr);
    EXPECT_EQ(namesOf(viewActions()),
              (std::vector<std::string>{"VIEWSIZE_ITEM_MENU_0", "VIEWSIZE_ITEM_MENU_1", "DIRECTION_MENU_SEP",
                                        "DIRECTION_PORTRAIT_MENU"}));
    const QList<QAction*> view = viewActions();
    EXPECT_FALSE(view.at(0)->isChecked());
    EXPECT_TRUE(view.at(1)->isChecked());
    EXPECT_TRUE(view.at(1)->isEnabled());
    EXPECT_TRUE(view.at(2)->isSeparator());
    EXPECT_TRUE(view.at(2)->text().isEmpty());
    EXPECT_FALSE(view.at(3)->isEnabled());
    EXPECT_EQ(view.at(3)->text().toStdString(), "Portrait");
    EXPECT_EQ(namesOf(menus.action("HELP_MENU")->menu()->actions()), std::vector<std::string>{"ABOUT_MENUITEM"});
}

TEST_F(QtMenuBarTest, FollowsChangesOfTheModelLive) {
    menus.setModel(&model);

    model.add(item("VIEWSIZE_ITEM_MENU_X", "First"), "VIEW_MENU", 0);
    model.setChecked("VIEWSIZE_ITEM_MENU_1", false);
    model.setChecked("VIEWSIZE_ITEM_MENU_0", true);
    model.setEnabled("DIRECTION_PORTRAIT_MENU", true);
    model.setTitle("EXIT_MENU", "Quit");
    model.setShortcut("EXIT_MENU", "Ctrl+Q");

    EXPECT_EQ(namesOf(viewActions()).front(), "VIEWSIZE_ITEM_MENU_X");
    EXPECT_TRUE(menus.action("VIEWSIZE_ITEM_MENU_0")->isChecked());
    EXPECT_FALSE(menus.action("VIEWSIZE_ITEM_MENU_1")->isChecked());
    EXPECT_TRUE(menus.action("DIRECTION_PORTRAIT_MENU")->isEnabled());
    EXPECT_EQ(menus.action("EXIT_MENU")->text().toStdString(), "Quit");
    EXPECT_EQ(menus.action("EXIT_MENU")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // An item becomes a menu with its first child.
    model.add(item("RECENT", "Recent"), "FILE_MENU");
    EXPECT_EQ(menus.action("RECENT")->menu(), nullptr);
    model.add(item("RECENT_1", "hello"), "RECENT");
    ASSERT_NE(menus.action("RECENT")->menu(), nullptr);
    EXPECT_EQ(namesOf(menus.action("RECENT")->menu()->actions()), std::vector<std::string>{"RECENT_1"});

    model.remove("VIEW_MENU");
    EXPECT_EQ(namesOf(bar.actions()), (std::vector<std::string>{"FILE_MENU", "HELP_MENU"}));
    EXPECT_EQ(menus.action("VIEWSIZE_ITEM_MENU_1"), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(QtMenuBarTest, AClickReportsTheIdAndLeavesTheCheckMarkToTheModel) {
    menus.setModel(&model);
    std::vector<std::string> clicked;
    menus.setClickHandler([&](const std::string& id) { clicked.push_back(id); });

    menus.action("VIEWSIZE_ITEM_MENU_1")->trigger();
    menus.action("EXIT_MENU")->trigger();

    EXPECT_EQ(clicked, (std::vector<std::string>{"VIEWSIZE_ITEM_MENU_1", "EXIT_MENU"}));
    EXPECT_TRUE(menus.action("VIEWSIZE_ITEM_MENU_1")->isChecked());
    EXPECT_FALSE(menus.action("EXIT_MENU")->isChecked());
}

TEST_F(QtMenuBarTest, TheWholeBarCanBeGreyedOutAndAnotherModelReplacesTheItems) {
    menus.setModel(&model);
    menus.setEnabled(false);
    EXPECT_FALSE(bar.isEnabled());
    menus.setEnabled(true);
    EXPECT_TRUE(bar.isEnabled());

    MenuModel other;
    other.add(item("ONLY", "Only"));
    menus.setModel(&other);
    EXPECT_EQ(namesOf(bar.actions()), std::vector<std::string>{"ONLY"});
    model.add(item("LATE", "Late"));
    EXPECT_EQ(menus.action("LATE"), nullptr);
    menus.setModel(nullptr);
    EXPECT_TRUE(bar.actions().isEmpty());
}

}  // namespace

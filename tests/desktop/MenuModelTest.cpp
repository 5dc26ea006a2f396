#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop/MenuModel.h"

using desktop::MenuItem;
using desktop::MenuModel;

namespace {

MenuItem item(const std::string& id, const std::string& title = "Title") {
    MenuItem made;
    made.id = id;
    made.title = title;
    return made;
}

}  // namespace

TEST(MenuModel, AppendsByDefaultAndClampsPositions) {
    MenuModel model;
    ASSERT_TRUE(model.add(item("VIEW")));
    ASSERT_TRUE(model.add(item("A"), "VIEW"));
    ASSERT_TRUE(model.add(item("B"), "VIEW", 9999));
    ASSERT_TRUE(model.add(item("FIRST"), "VIEW", 0));
    ASSERT_TRUE(model.add(item("NEGATIVE"), "VIEW", -5));
    ASSERT_TRUE(model.add(item("MIDDLE"), "VIEW", 2));
    EXPECT_EQ(model.childrenOf("VIEW"), (std::vector<std::string>{"NEGATIVE", "FIRST", "MIDDLE", "A", "B"}));
    EXPECT_EQ(model.indexOf("A"), 3);
    EXPECT_EQ(model.parentOf("A"), "VIEW");
    EXPECT_EQ(model.parentOf("VIEW"), "");
    EXPECT_EQ(model.childrenOf(""), std::vector<std::string>{"VIEW"});
}

TEST(MenuModel, RefusesEmptyAndRepeatedIdsAndUnknownParents) {
    MenuModel model;
    EXPECT_FALSE(model.add(item("")));
    ASSERT_TRUE(model.add(item("FILE")));
    EXPECT_FALSE(model.add(item("FILE")));
    EXPECT_FALSE(model.add(item("EXIT"), "NO_SUCH_MENU"));
    EXPECT_FALSE(model.contains("EXIT"));
    EXPECT_EQ(model.indexOf("EXIT"), -1);
    EXPECT_EQ(model.find("EXIT"), nullptr);
    EXPECT_TRUE(model.childrenOf("NO_SUCH_MENU").empty());
}

TEST(MenuModel, ItemsKeepTheirStateAndSeparatorsAreDashes) {
    MenuModel model;
    ASSERT_TRUE(model.add(item("SEP", "-")));
    ASSERT_TRUE(model.add(item("ZOOM", "Zoom Out (50%)")));
    EXPECT_TRUE(model.find("SEP")->isSeparator());
    EXPECT_FALSE(model.find("ZOOM")->isSeparator());
    EXPECT_TRUE(model.setChecked("ZOOM", true));
    EXPECT_TRUE(model.setEnabled("ZOOM", false));
    // A disabled item keeps its check mark.
    EXPECT_TRUE(model.find("ZOOM")->checked);
    EXPECT_FALSE(model.find("ZOOM")->enabled);
    EXPECT_TRUE(model.setShortcut("ZOOM", "Ctrl+5"));
    EXPECT_TRUE(model.setTitle("ZOOM", "Half"));
    EXPECT_EQ(model.find("ZOOM")->shortcut, "Ctrl+5");
    EXPECT_EQ(model.find("ZOOM")->title, "Half");
    EXPECT_FALSE(model.setChecked("NONE", true));
}

TEST(MenuModel, RemovingAGroupRemovesItsChildrenFirstAndTellsListeners) {
    MenuModel model;
    std::vector<std::pair<MenuModel::Change, std::string>> heard;
    const int token = model.addListener([&](MenuModel::Change change, const std::string& id) {
        heard.emplace_back(change, id);
    });
    model.add(item("FILE"));
    model.add(item("VIEW"));
    model.add(item("SIZES"), "VIEW");
    model.add(item("SIZE_0"), "SIZES");
    model.add(item("REFRESH"), "VIEW");
    heard.clear();

    ASSERT_TRUE(model.remove("VIEW"));
    using Change = MenuModel::Change;
    EXPECT_EQ(heard, (std::vector<std::pair<Change, std::string>>{{Change::Removed, "SIZE_0"},
                                                                  {Change::Removed, "SIZES"},
                                                                  {Change::Removed, "REFRESH"},
                                                                  {Change::Removed, "VIEW"}}));
    EXPECT_FALSE(model.contains("SIZE_0"));
    EXPECT_EQ(model.childrenOf(""), std::vector<std::string>{"FILE"});
    EXPECT_FALSE(model.remove("VIEW"));

    heard.clear();
    model.setChecked("FILE", true);
    EXPECT_EQ(heard, (std::vector<std::pair<Change, std::string>>{{Change::Updated, "FILE"}}));
    model.removeListener(token);
    model.setChecked("FILE", false);
    EXPECT_EQ(heard.size(), 1u);
}

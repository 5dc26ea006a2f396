#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/fake/FakeDesktop.h"
#include "desktop/fake/FakeWindow.h"
#include "simulator/player/PlayerWin.h"
#include "tests/support/LogCapture.h"

using namespace player;

namespace {

// Services of the later steps, counting their deaths.
class CountedEditBox : public PlayerEditBoxServiceProtocol {
public:
    explicit CountedEditBox(int* deaths) : _deaths(deaths) {}
    ~CountedEditBox() override { ++*_deaths; }
    void showSingleLineEdit(const duroz2d::Rect&) override {}
    void showMultiLineEdit(const duroz2d::Rect&) override {}
    void hide() override {}
    void setMaxLength(int32_t) override {}
    void setFont(const std::string&, int32_t) override {}
    void setFontColor(int32_t) override {}
    void setInputFlag(int32_t) override {}

private:
    int* _deaths;
};

class CountedTasks : public PlayerTaskServiceProtocol {
public:
    explicit CountedTasks(int* deaths) : _deaths(deaths) {}
    ~CountedTasks() override { ++*_deaths; }
    PlayerTask* addTask(const std::string&, const std::string&, const std::string&) override { return nullptr; }
    PlayerTask* findTask(const std::string&) override { return nullptr; }
    void dropTask(const std::string&) override {}

private:
    int* _deaths;
};

class Player : public ::testing::Test {
protected:
    ~Player() override {
        PlayerProtocol::destroyInstance();
        PlayerWin::setServiceMakers({});
    }

    void installCountedMakers() {
        PlayerWin::setServiceMakers({
            [this](desktop::Window* window) {
                madeOn = window;
                return new CountedEditBox(&deaths);
            },
            [this](desktop::Window*) { return new CountedTasks(&deaths); },
        });
    }

    desktop::fake::FakeDesktop desktop;
    desktop::fake::FakeWindow window;
    desktop::Window* madeOn = nullptr;
    int deaths = 0;
};

}  // namespace

TEST_F(Player, NoInstanceBeforeThePlayer) {
    EXPECT_EQ(PlayerProtocol::getInstance(), nullptr);
    PlayerProtocol::destroyInstance();
}

TEST_F(Player, CreatedOnTheWindowWithItsServices) {
    installCountedMakers();
    PlayerWin* created = PlayerWin::createForWindow(&window, &desktop);
    PlayerProtocol* player = PlayerProtocol::getInstance();
    ASSERT_EQ(player, created);
    EXPECT_EQ(created->getWindow(), &window);
    EXPECT_NE(player->getFileDialogService(), nullptr);
    EXPECT_NE(player->getMessageBoxService(), nullptr);
    EXPECT_NE(player->getEditBoxService(), nullptr);
    EXPECT_NE(player->getTaskService(), nullptr);
    EXPECT_EQ(madeOn, &window);
    auto* menus = dynamic_cast<PlayerMenuServiceWin*>(player->getMenuService());
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(window.menus.model, &menus->getMenuModel());
}

TEST_F(Player, ServicesWithoutMakersStayNull) {
    PlayerWin::createForWindow(&window, &desktop);
    PlayerProtocol* player = PlayerProtocol::getInstance();
    EXPECT_NE(player->getMenuService(), nullptr);
    EXPECT_EQ(player->getEditBoxService(), nullptr);
    EXPECT_EQ(player->getTaskService(), nullptr);
}

TEST_F(Player, UsesTheInstalledDesktopWhenNoneIsGiven) {
    desktop::Desktop::setInstance(&desktop);
    desktop.messages.answers = {desktop::MessageResult::Yes};
    PlayerWin::createForWindow(&window);
    desktop::Desktop::setInstance(nullptr);
    EXPECT_EQ(PlayerProtocol::getInstance()->getMessageBoxService()->showMessageBox("t", "m", 2),
              PlayerMessageBoxServiceProtocol::kResultYes);
}

TEST_F(Player, ASecondPlayerIsRefused) {
    PlayerWin* first = PlayerWin::createForWindow(&window, &desktop);
    desktop::fake::FakeWindow otherWindow;
    duroz2d::test::LogCapture log;
    PlayerWin* second = PlayerWin::createForWindow(&otherWindow, &desktop);
    EXPECT_TRUE(log.contains("CAN NOT CREATE MORE PLAYER INSTANCE"));
    EXPECT_EQ(PlayerProtocol::getInstance(), first);
    delete second;
    EXPECT_EQ(PlayerProtocol::getInstance(), first);
}

TEST_F(Player, ServicesAreCreatedOnce) {
    PlayerWin* player = PlayerWin::createForWindow(&window, &desktop);
    PlayerMenuServiceProtocol* menus = player->getMenuService();
    duroz2d::test::LogCapture log;
    player->createServices();
    EXPECT_TRUE(log.contains("CAN'T INITIALIZATION SERVICES MORE THAN ONCE"));
    EXPECT_EQ(player->getMenuService(), menus);
}

TEST_F(Player, DestroyingTheInstanceDeletesEveryService) {
    installCountedMakers();
    PlayerWin::createForWindow(&window, &desktop);
    PlayerProtocol::destroyInstance();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(PlayerProtocol::getInstance(), nullptr);
    EXPECT_EQ(window.menus.model, nullptr);
}

TEST_F(Player, LaunchSettingsAreCopied) {
    PlayerWin* player = PlayerWin::createForWindow(&window, &desktop);
    EXPECT_EQ(player->getLaunchSettings().first, 0);
    player->setLaunchSettings({1, 2, 3});
    EXPECT_EQ(player->getLaunchSettings().third, 3);
}

TEST(PlayerMessageBoxService, MapsButtonsAndResults) {
    desktop::fake::FakeMessageBox boxes;
    PlayerMessageBoxServiceWin service(&boxes);
    const struct {
        int32_t buttons;
        desktop::MessageButtons shown;
        desktop::MessageResult answer;
        int32_t result;
    } cases[] = {
        {0, desktop::MessageButtons::Ok, desktop::MessageResult::Ok, 0},
        {4, desktop::MessageButtons::Ok, desktop::MessageResult::Ok, 0},
        {-1, desktop::MessageButtons::Ok, desktop::MessageResult::Ok, 0},
        {1, desktop::MessageButtons::OkCancel, desktop::MessageResult::Cancel, 1},
        {1, desktop::MessageButtons::OkCancel, desktop::MessageResult::Ok, 0},
        {2, desktop::MessageButtons::YesNo, desktop::MessageResult::Yes, 2},
        {2, desktop::MessageButtons::YesNo, desktop::MessageResult::No, 3},
        {3, desktop::MessageButtons::YesNoCancel, desktop::MessageResult::Cancel, 1},
    };
    for (const auto& each : cases) {
        boxes.answers = {each.answer};
        boxes.shown.clear();
        duroz2d::test::LogCapture log;
        EXPECT_EQ(service.showMessageBox("Title", "Text", each.buttons), each.result) << each.buttons;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].buttons, each.shown);
        EXPECT_EQ(boxes.shown[0].title, "Title");
        EXPECT_TRUE(log.contains("PlayerMessageBoxServiceWin::showMessageBox() - title = Title, message = Text"));
        EXPECT_TRUE(log.contains("PlayerMessageBoxServiceWin::showMessageBox() - result = " +
                                 std::to_string(each.result)));
    }
    PlayerMessageBoxServiceWin unseen(nullptr);
    EXPECT_EQ(unseen.showMessageBox("t", "m", 3), 0);
}

TEST(PlayerFileDialogService, BuildsTheFileTypeList) {
    using Filters = std::vector<desktop::FileFilter>;
    auto same = [](const Filters& actual, const Filters& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].description, expected[i].description);
            EXPECT_EQ(actual[i].patterns, expected[i].patterns);
        }
    };
    same(PlayerFileDialogServiceWin::buildFilters(""), {{"All Files", {"*.*"}}});
    same(PlayerFileDialogServiceWin::buildFilters("Images|*.png,*.jpg;Scripts|*.lua"),
         {{"Images", {"*.png", "*.jpg"}}, {"Scripts", {"*.lua"}}});
    same(PlayerFileDialogServiceWin::buildFilters("*.lua"), {{"*.lua", {"*.lua"}}});
    same(PlayerFileDialogServiceWin::buildFilters("png,jpg"), {{"png,jpg", {"png", "jpg"}}});
    // Empty groups offer nothing rather than ending the list early.
    same(PlayerFileDialogServiceWin::buildFilters("A|*.a;;B|*.b;"), {{"A", {"*.a"}}, {"B", {"*.b"}}});
    same(PlayerFileDialogServiceWin::buildFilters("A|*.a|ignored"), {{"A", {"*.a"}}});
}

TEST(PlayerFileDialogService, AsksTheDesktopDialogs) {
    desktop::fake::FakeFileDialog dialogs;
    PlayerFileDialogServiceWin service(&dialogs);
    dialogs.answers = {{"/game/a.lua"}, {"/game/a.lua", "/game/b.lua"}, {}, {"/game"}};
    EXPECT_EQ(service.openSingleFile("Open", "/game", "Scripts|*.lua"), "/game/a.lua");
    EXPECT_EQ(service.openFileList("Open", "", ""), (std::vector<std::string>{"/game/a.lua", "/game/b.lua"}));
    EXPECT_EQ(service.saveFile("Save", "/game/c.lua"), "");
    EXPECT_EQ(service.chooseDirectory("Folder", "/"), "/game");
    ASSERT_EQ(dialogs.asked.size(), 4u);
    EXPECT_EQ(dialogs.asked[0].kind, "openFile");
    EXPECT_EQ(dialogs.asked[0].filters[0].description, "Scripts");
    EXPECT_EQ(dialogs.asked[1].filters[0].description, "All Files");
    EXPECT_EQ(dialogs.asked[2].path, "/game/c.lua");

    PlayerFileDialogServiceWin unseen(nullptr);
    EXPECT_EQ(unseen.openSingleFile("t", "", ""), "");
    EXPECT_TRUE(unseen.openFileList("t", "", "").empty());
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "desktop/fake/FakeDesktop.h"
#include "simulator/ExecutablePath.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/RuntimeEngine.h"
#include "tests/support/FileFixtures.h"

using duroz2d::FileUtils;
using duroz2d::test::TempDir;

namespace {

class RuntimeEngineTest : public ::testing::Test {
protected:
    RuntimeEngineTest() {
        desktop::Desktop::setInstance(&desktop);
        desktop.processes.executable = "/tools/sim/duroz-simulator";
        files->setWritablePath(writable.path());
        files->setSearchPaths({"/p1/", "/p2/"});
    }
    ~RuntimeEngineTest() override {
        RuntimeEngine::destroyInstance();
        FileServer::destroyInstance();
        FileUtils::destroyInstance();
        desktop::Desktop::setInstance(nullptr);
    }

    desktop::fake::FakeDesktop desktop;
    TempDir writable;
    FileUtils* files = FileUtils::getInstance();
};

TEST_F(RuntimeEngineTest, ReceivedFilesThenFirstPathsThenTheProjectComeBeforeTheRest) {
    ProjectConfig project;
    project.setProjectDir("/game");
    project.setFirstSearchPaths({"/a", "/b"});
    RuntimeEngine::getInstance()->applyProjectConfig(project);
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{writable.path() + "debugruntime/", "/a/", "/b/", "/game/", "/p1/", "/p2/"}));
    EXPECT_EQ(RuntimeEngine::getInstance()->getProjectConfig().getProjectDir(), "/game/");
}

TEST_F(RuntimeEngineTest, WithoutAProjectTheProgramsFolderStandsForIt) {
    RuntimeEngine::getInstance()->applyProjectConfig(ProjectConfig());
    const std::vector<std::string>& paths = files->getSearchPaths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[1], "/tools/sim/");
    EXPECT_EQ(executableDirectory(), "/tools/sim");
}

TEST_F(RuntimeEngineTest, ANewProjectGoesInFrontOfTheEarlierOne) {
    ProjectConfig project;
    project.setProjectDir("/first");
    RuntimeEngine::getInstance()->applyProjectConfig(project);
    project.setProjectDir("/second");
    RuntimeEngine::getInstance()->applyProjectConfig(project);
    const std::vector<std::string>& paths = files->getSearchPaths();
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(paths[0], writable.path() + "debugruntime/");
    EXPECT_EQ(paths[1], "/second/");
    EXPECT_EQ(paths[3], "/first/");
}

TEST_F(RuntimeEngineTest, TheReceiveRootStaysWhereTheWritablePathFirstWas) {
    const std::string root = FileServer::getInstance()->getReceiveRoot();
    EXPECT_EQ(root, writable.path() + "debugruntime/");
    TempDir later;
    files->setWritablePath(later.path());
    EXPECT_EQ(FileServer::getInstance()->getReceiveRoot(), root);
}

}  // namespace

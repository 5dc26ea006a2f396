#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/FileFixtures.h"
#include "tests/support/ToolProcess.h"

namespace duroz2d {
namespace test {
namespace {

// Runs of the script runner on one store: each run is a process of its
// own, as a game started again is. The runner's writable path is
// $XDG_DATA_HOME/duroz-simulator/.
class UserDefaultRuns : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("XDG_DATA_HOME");
        hadHome = previous != nullptr;
        oldHome = previous ? previous : "";
        ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    }
    void TearDown() override {
        if (hadHome) {
            ::setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        ::unsetenv("DUROZ_PHASE");
    }
    int runPhase(const char* phase) {
        ::setenv("DUROZ_PHASE", phase, 1);
        return runTool(DUROZ_RUN_SCRIPT_TOOL, {DUROZ_USER_DEFAULTS_SCRIPT});
    }
    std::string store() const { return home.path() + "duroz-simulator/UserDefault.xml"; }

    TempDir home;
    bool hadHome = false;
    std::string oldHome;
};

TEST_F(UserDefaultRuns, ValuesOfOneRunAreReadInTheNext) {
    ASSERT_EQ(runPhase("write"), 0);
    EXPECT_EQ(runPhase("read"), 0);
}

// A flush replaces the file: a second name of the old file keeps its bytes.
TEST_F(UserDefaultRuns, AFlushLeavesAHardLinkToTheOldFileAlone) {
    ASSERT_EQ(runPhase("write"), 0);
    const std::string before = readWholeFile(store());
    const std::string link = home.path() + "old.xml";
    ASSERT_EQ(::link(store().c_str(), link.c_str()), 0);
    ASSERT_EQ(runPhase("rewrite"), 0);
    EXPECT_EQ(readWholeFile(link), before);
    EXPECT_NE(readWholeFile(store()).find("changed"), std::string::npos);
}

// A store torn by a crash is kept aside; the game starts with an empty one.
TEST_F(UserDefaultRuns, ATornStoreIsKeptAsideAndTheGameStartsEmpty) {
    ASSERT_EQ(runPhase("write"), 0);
    const std::string whole = readWholeFile(store());
    const std::string torn = whole.substr(0, whole.size() / 2);
    home.write("duroz-simulator/UserDefault.xml", torn);
    ASSERT_EQ(runPhase("empty"), 0);
    EXPECT_EQ(readWholeFile(store() + ".bad"), torn);
    EXPECT_NE(readWholeFile(store()).find("value=\"1\""), std::string::npos);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

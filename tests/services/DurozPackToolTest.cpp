#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "services/Packager.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/ToolProcess.h"

namespace duroz2d {
namespace brinmar {
namespace {

namespace fs = std::filesystem;

class DurozPackTool : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories("project/ui/icons");
        std::ofstream("project/ui/main.json", std::ios::binary) << std::string(3000, 'j') << "end";
        std::ofstream("project/ui/icons/a.png", std::ios::binary) << std::string("\x89PNG\0\x01", 6);
    }

    static int run(const std::string& arguments) { return test::runToolWords(DUROZ_PACK_TOOL, arguments); }

    static std::string read(Packager& packager, const std::string& name) {
        std::string out;
        ResizableBufferAdapter<std::string> buffer(&out);
        EXPECT_TRUE(packager.readFile(name, &buffer)) << name;
        return out;
    }

    test::ScratchDirectory _scratch;
};

TEST_F(DurozPackTool, PacksAFolderThatThePackagerReadsBack) {
    struct Case {
        const char* options;
        const char* entryFile;  // one entry file that must exist, or none
    };
    const Case cases[] = {
        {"", nullptr},
        {"--lzma --substitute", nullptr},
        {"--separate --lzma", "assets/res/f_ui/1.pf"},
        {"--separate --store", "assets/res/f_ui/0.pf"},
    };
    for (const Case& c : cases) {
        fs::remove_all("assets");
        ASSERT_EQ(run(std::string(c.options) + " -C project ui.pkg ui"), 0) << c.options;
        if (c.entryFile) {
            EXPECT_TRUE(fs::exists(c.entryFile)) << c.options;
        }
        Packager packager("ui.pkg");
        ASSERT_TRUE(packager.isOpen()) << c.options;
        EXPECT_EQ(read(packager, "ui/main.json"), std::string(3000, 'j') + "end") << c.options;
        EXPECT_EQ(read(packager, "ui/icons/a.png"), std::string("\x89PNG\0\x01", 6)) << c.options;
    }
}

TEST_F(DurozPackTool, RefusesMissingFilesAndBadOptions) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("out.pkg"), 1);
    EXPECT_EQ(run("out.pkg project/none.txt"), 1);
    EXPECT_EQ(run("--bogus out.pkg project/ui"), 1);
    EXPECT_EQ(run("out.pkg --name"), 1);
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

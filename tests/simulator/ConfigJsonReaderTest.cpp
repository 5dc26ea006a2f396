#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/FileUtils.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/ProjectConfig.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

using duroz2d::Size;

namespace {

// The reader's values as they are after construction.
void expectDefaults(const ConfigJsonReader& reader) {
    EXPECT_EQ(reader.getInitViewSize(), Size(960, 640));
    EXPECT_EQ(reader.getName(), "simulator");
    EXPECT_EQ(reader.getEntryFile(), "");
    EXPECT_TRUE(reader.isLandscape());
    EXPECT_FALSE(reader.isWindowTop());
    EXPECT_EQ(reader.getConsolePort(), 6010);
    EXPECT_EQ(reader.getUploadPort(), 6020);
    EXPECT_EQ(reader.getDebugPort(), 1024);
    EXPECT_EQ(reader.getScreenSizeCount(), 0);
    EXPECT_EQ(reader.getScriptCipher().key, "q7Wmen");
    EXPECT_EQ(reader.getScriptCipher().sign, "XXTEA");
}

// The project frame as start-up derives it from the reader.
Size projectFrame(const ConfigJsonReader& reader) {
    ProjectConfig project;
    project.setFrameSize(reader.getInitViewSize());
    if (reader.isLandscape()) {
        project.turnFrameToLandscape();
    } else {
        project.turnFrameToPortrait();
    }
    return project.getFrameSize();
}

struct ConfigCase {
    const char* name;
    const char* text;     // null: no file at all
    const char* warning;  // a text the log must hold; null: no warning at all
    std::function<void(const ConfigJsonReader&)> check;
};

class ConfigJsonCases : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigJsonCases, Reads) {
    const ConfigCase& param = GetParam();
    duroz2d::test::TempDir dir;
    const std::string path = dir.path() + "config.json";
    if (param.text) {
        dir.write("config.json", param.text);
    }
    duroz2d::test::LogCapture log;
    ConfigJsonReader reader;
    reader.loadConfigJson(path);
    if (param.warning) {
        EXPECT_TRUE(log.contains(param.warning)) << ::testing::PrintToString(log.lines());
        // A file that cannot be read is told plainly; what the reader skips
        // in a file it read is a warning.
        const bool unreadable = std::string(param.warning).rfind("read json file ", 0) == 0;
        EXPECT_EQ(log.contains("[WARNING]:"), !unreadable) << ::testing::PrintToString(log.lines());
    } else {
        EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    }
    param.check(reader);
}

const ConfigCase kConfigCases[] = {
    {"missing_file", nullptr, nullptr, expectDefaults},
    {"empty_file", "", "read json file ", expectDefaults},
    {"not_json", "{\"init_cfg\": {\"width\": 1", "read json file ", expectDefaults},
    {"top_level_array", "[1, 2]", "is not a JSON object", expectDefaults},
    {"empty_object", "{}", nullptr, expectDefaults},
    {"init_cfg_not_object", "{\"init_cfg\": 5}", "\"init_cfg\" is not an object", expectDefaults},
    {"portrait_project", "{\"init_cfg\": {\"width\": 640, \"height\": 960, \"isLandscape\": false}}", nullptr,
     [](const ConfigJsonReader& r) {
         EXPECT_EQ(r.getInitViewSize(), Size(960, 640));
         EXPECT_FALSE(r.isLandscape());
         EXPECT_EQ(projectFrame(r), Size(640, 960));
     }},
    {"landscape_project", "{\"init_cfg\": {\"width\": 640, \"height\": 960, \"isLandscape\": true}}", nullptr,
     [](const ConfigJsonReader& r) { EXPECT_EQ(projectFrame(r), Size(960, 640)); }},
    {"only_width", "{\"init_cfg\": {\"width\": 1136}}", nullptr,
     [](const ConfigJsonReader& r) { EXPECT_EQ(r.getInitViewSize(), Size(960, 640)); }},
    {"negative_width", "{\"init_cfg\": {\"width\": -1136, \"height\": 640}}", "\"width\" is not",
     [](const ConfigJsonReader& r) { EXPECT_EQ(r.getInitViewSize(), Size(960, 640)); }},
    {"fractional_height", "{\"init_cfg\": {\"width\": 1136, \"height\": 640.5}}", "\"height\" is not",
     [](const ConfigJsonReader& r) { EXPECT_EQ(r.getInitViewSize(), Size(960, 640)); }},
    {"width_as_text", "{\"init_cfg\": {\"width\": \"1136\", \"height\": 640}}", "\"width\" is not",
     [](const ConfigJsonReader& r) { EXPECT_EQ(r.getInitViewSize(), Size(960, 640)); }},
    {"texts_and_flags",
     "{\"init_cfg\": {\"name\": \"Brinmar\", \"entry\": \"src/main.lua\", \"isWindowTop\": true}}", nullptr,
     [](const ConfigJsonReader& r) {
         EXPECT_EQ(r.getName(), "Brinmar");
         EXPECT_EQ(r.getEntryFile(), "src/main.lua");
         EXPECT_TRUE(r.isWindowTop());
     }},
    {"wrong_kinds_ignored", "{\"init_cfg\": {\"name\": 3, \"isLandscape\": \"no\", \"entry\": null}}",
     "\"name\" is not a string",
     [](const ConfigJsonReader& r) {
         EXPECT_EQ(r.getName(), "simulator");
         EXPECT_TRUE(r.isLandscape());
         EXPECT_EQ(r.getEntryFile(), "");
     }},
    {"ports", "{\"init_cfg\": {\"consolePort\": 7010, \"uploadPort\": 7020, \"debugPort\": 7030}}", nullptr,
     [](const ConfigJsonReader& r) {
         EXPECT_EQ(r.getConsolePort(), 7010);
         EXPECT_EQ(r.getUploadPort(), 7020);
         EXPECT_EQ(r.getDebugPort(), 7030);
     }},
    {"zero_port_keeps_earlier", "{\"init_cfg\": {\"consolePort\": 0}}", nullptr,
     [](const ConfigJsonReader& r) { EXPECT_EQ(r.getConsolePort(), 6010); }},
    {"huge_port_ignored", "{\"init_cfg\": {\"uploadPort\": 4294967295}}", "\"uploadPort\" is not",
     [](const ConfigJsonReader& r) { EXPECT_EQ(r.getUploadPort(), 6020); }},
    {"screen_sizes",
     "{\"simulator_screen_size\": [{\"title\": \"Tall\", \"width\": 600, \"height\": 1200},"
     " {\"width\": 1, \"height\": 2}, 7, {\"title\": 5, \"width\": 1, \"height\": 2},"
     " {\"title\": \"Wide\", \"width\": 1200, \"height\": 600}]}",
     "\"title\" is not a string",
     [](const ConfigJsonReader& r) {
         ASSERT_EQ(r.getScreenSizeCount(), 2);
         EXPECT_EQ(r.getScreenSize(0).title, "Tall");
         EXPECT_EQ(r.getScreenSize(0).width, 600);
         EXPECT_EQ(r.getScreenSize(0).height, 1200);
         EXPECT_EQ(r.getScreenSize(1).title, "Wide");
         EXPECT_EQ(r.getScreenSize(2).title, "");
         EXPECT_EQ(r.getScreenSize(-1).width, 0);
     }},
    {"screen_sizes_not_array", "{\"simulator_screen_size\": {}}", "\"simulator_screen_size\" is not an array",
     [](const ConfigJsonReader& r) { EXPECT_EQ(r.getScreenSizeCount(), 0); }},
};

INSTANTIATE_TEST_SUITE_P(Table, ConfigJsonCases, ::testing::ValuesIn(kConfigCases),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

}  // namespace

TEST(ConfigJsonReader, DeeplyNestedFileIsParsedWithoutRecursion) {
    duroz2d::test::TempDir dir;
    const std::string deep = "{\"init_cfg\": {\"name\": \"deep\"}, \"x\": " + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    ConfigJsonReader reader;
    reader.loadConfigJson(dir.write("config.json", deep));
    EXPECT_EQ(reader.getName(), "deep");
}

TEST(ConfigJsonReader, LaterLoadsKeepValuesTheFileLacks) {
    duroz2d::test::TempDir dir;
    ConfigJsonReader reader;
    reader.loadConfigJson(dir.write("a.json", "{\"init_cfg\": {\"name\": \"first\", \"consolePort\": 7000},"
                                              " \"simulator_screen_size\": [{\"title\": \"A\", \"width\": 1,"
                                              " \"height\": 2}]}"));
    reader.loadConfigJson(dir.write("b.json", "{\"init_cfg\": {\"entry\": \"boot.lua\"},"
                                              " \"simulator_screen_size\": [{\"title\": \"B\", \"width\": 1,"
                                              " \"height\": 2}]}"));
    EXPECT_EQ(reader.getName(), "first");
    EXPECT_EQ(reader.getConsolePort(), 7000);
    EXPECT_EQ(reader.getEntryFile(), "boot.lua");
    EXPECT_EQ(reader.getScreenSizeCount(), 2);
    EXPECT_TRUE(reader.getDocument().HasMember("init_cfg"));

    // A broken file takes nothing, the document included.
    reader.loadConfigJson(dir.write("c.json", "{broken"));
    EXPECT_EQ(reader.getEntryFile(), "boot.lua");
    EXPECT_TRUE(reader.getDocument().IsObject());
}

TEST(ConfigJsonReader, EmptyPathSearchesTheSearchPaths) {
    duroz2d::test::TempDir dir;
    dir.write("config.json", "{\"init_cfg\": {\"name\": \"found\"}}");
    duroz2d::FileUtils* files = duroz2d::FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({dir.path()});
    ConfigJsonReader reader;
    reader.loadConfigJson("");
    files->setSearchPaths(saved);
    EXPECT_EQ(reader.getName(), "found");
}

TEST(ConfigJsonReader, SettersTakeOnlyPositivePorts) {
    ConfigJsonReader reader;
    reader.setConsolePort(-1);
    reader.setUploadPort(0);
    reader.setDebugPort(9000);
    EXPECT_EQ(reader.getConsolePort(), 6010);
    EXPECT_EQ(reader.getUploadPort(), 6020);
    EXPECT_EQ(reader.getDebugPort(), 9000);
    reader.setBindAddress("127.0.0.1");
    const std::string& shared = reader.getBindAddress();
    reader.setBindAddress("0.0.0.0");
    EXPECT_EQ(shared, "0.0.0.0");
    reader.setInitViewSize(Size(100, 200));
    EXPECT_EQ(reader.getInitViewSize(), Size(100, 200));
}

TEST(ConfigJsonReader, SingletonComesAndGoes) {
    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    EXPECT_EQ(ConfigJsonReader::getInstance(), reader);
    ConfigJsonReader::destroyInstance();
    ConfigJsonReader* again = ConfigJsonReader::getInstance();
    ASSERT_NE(again, nullptr);
    ConfigJsonReader::destroyInstance();
}

TEST(ConfigJsonReader, RefusesAFileFarLargerThanAnyProjectFile) {
    duroz2d::test::TempDir dir;
    const std::string path =
        dir.write("config.json", "{\"init_cfg\": {\"name\": \"huge\"}}" + std::string((16 << 20) + 1, ' '));
    duroz2d::test::LogCapture log;
    ConfigJsonReader reader;
    reader.loadConfigJson(path);
    EXPECT_TRUE(log.contains("json file " + path + " is larger than"));
    EXPECT_EQ(reader.getName(), "simulator");
}

TEST(ConfigJsonReader, TheScriptKeyAndSignAreReadAndNeverLogged) {
    duroz2d::test::TempDir dir;
    const std::string path = dir.write("config.json",
                                       "{\"init_cfg\": {\"script_key\": \"s3cretK\", \"script_sign\": 7}}");
    duroz2d::test::LogCapture log;
    ConfigJsonReader reader;
    reader.loadConfigJson(path);
    EXPECT_EQ(reader.getScriptCipher().key, "s3cretK");
    // A sign of the wrong kind keeps the default, with a warning naming only the key.
    EXPECT_EQ(reader.getScriptCipher().sign, "XXTEA");
    EXPECT_TRUE(log.contains("\"script_sign\" is not a string"));
    EXPECT_FALSE(log.contains("s3cretK"));
}

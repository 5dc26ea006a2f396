#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/studio/LocalizationManager.h"
#include "simulator/ProjectConfig.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

using duroz2d::Size;
using duroz2d::Vec2;
using Args = std::vector<std::string>;

namespace {

ProjectConfig applied(const Args& options) {
    Args args{"/opt/duroz/bin/simulator"};
    args.insert(args.end(), options.begin(), options.end());
    ProjectConfig config;
    config.applyCommandLineArgs(args);
    return config;
}

ProjectConfig inGame() {
    ProjectConfig config;
    config.setProjectDir("/game");
    return config;
}

}  // namespace

TEST(ProjectConfig, DefaultsKeepPathsBehindTheProjectMacro) {
    ProjectConfig config;
    EXPECT_EQ(config.getProjectDir(), "");
    EXPECT_EQ(config.getScriptFile(), "$(PROJDIR)/");
    EXPECT_EQ(config.getWritablePath(), "$(PROJDIR)/");
    EXPECT_EQ(config.getExpandedScriptFile(), "");
    EXPECT_EQ(config.getFrameSize(), Size(960, 640));
    EXPECT_FLOAT_EQ(config.getFrameScale(), 1.0f);
    EXPECT_TRUE(config.isConsoleShown());
    EXPECT_FALSE(config.isDebugLogWritten());
    EXPECT_EQ(config.getDebugLogFile(), "debug.log");
    EXPECT_EQ(config.getDebuggerType(), ProjectConfig::kDebuggerNone);
    EXPECT_TRUE(config.hasAppMenu());
    EXPECT_FALSE(config.isWindowResizable());
    EXPECT_FALSE(config.isRetinaDisplay());
    EXPECT_EQ(config.getConsolePort(), 6010);
    EXPECT_EQ(config.getUploadPort(), 6020);
    EXPECT_TRUE(config.getWindowOffset().isZero());

    config.setProjectDir("/game/");
    EXPECT_EQ(config.getExpandedScriptFile(), "/game/");
    EXPECT_EQ(config.getExpandedWritablePath(), "/game/");
}

// One row per option: the arguments after the program name and what the
// configuration then holds.
struct OptionCase {
    const char* name;
    Args options;
    std::function<void(const ProjectConfig&)> check;
};

class ProjectConfigOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ProjectConfigOptions, ReadsTheOption) {
    GetParam().check(applied(GetParam().options));
}

const OptionCase kOptionCases[] = {
    {"workdir_gets_slashes", {"-workdir", "\\game\\sub"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getProjectDir(), "/game/sub/"); }},
    {"workdir_keeps_trailing_slash", {"-workdir", "/game/"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getProjectDir(), "/game/"); }},
    {"entry_relative", {"-entry", "src/main.lua"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getScriptFile(), "$(PROJDIR)/src/main.lua"); }},
    {"entry_inside_project", {"-workdir", "/game", "-entry", "/game/src/main.lua"},
     [](const ProjectConfig& c) {
         EXPECT_EQ(c.getScriptFile(), "$(PROJDIR)/src/main.lua");
         EXPECT_EQ(c.getExpandedScriptFile(), "/game/src/main.lua");
     }},
    {"entry_outside_project", {"-workdir", "/game", "-entry", "/other/main.lua"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getScriptFile(), "/other/main.lua"); }},
    {"writable_path", {"-workdir", "/game", "-writable-path", "save"},
     [](const ProjectConfig& c) {
         EXPECT_EQ(c.getWritablePath(), "$(PROJDIR)/save/");
         EXPECT_EQ(c.getExpandedWritablePath(), "/game/save/");
     }},
    {"writable_path_absolute", {"-writable-path", "/data/save"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getWritablePath(), "/data/save/"); }},
    {"landscape", {"-portrait", "-landscape"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(960, 640)); }},
    {"portrait", {"-portrait"}, [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(640, 960)); }},
    {"resolution", {"-resolution", "1136x640"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(1136, 640)); }},
    {"resolution_reads_leading_digits", {"-resolution", "1136 x 640px"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(1136, 640)); }},
    {"resolution_without_width", {"-resolution", "x640"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(960, 640)); }},
    {"resolution_without_x", {"-resolution", "1136"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(960, 640)); }},
    {"resolution_zero_width", {"-resolution", "0x640"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(960, 640)); }},
    {"resolution_words", {"-resolution", "abc"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(960, 640)); }},
    {"resolution_overflow", {"-resolution", "99999999999x640"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(960, 640)); }},
    {"resolution_negative", {"-resolution", "-5x640"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFrameSize(), Size(960, 640)); }},
    {"scale", {"-scale", "0.5"}, [](const ProjectConfig& c) { EXPECT_FLOAT_EQ(c.getFrameScale(), 0.5f); }},
    {"scale_words", {"-scale", "abc"}, [](const ProjectConfig& c) { EXPECT_FLOAT_EQ(c.getFrameScale(), 1.0f); }},
    {"scale_negative", {"-scale", "-2"}, [](const ProjectConfig& c) { EXPECT_FLOAT_EQ(c.getFrameScale(), 1.0f); }},
    {"scale_infinite", {"-scale", "1e99"},
     [](const ProjectConfig& c) { EXPECT_FLOAT_EQ(c.getFrameScale(), 1.0f); }},
    {"write_debug_log", {"-write-debug-log", "run.log"},
     [](const ProjectConfig& c) {
         EXPECT_TRUE(c.isDebugLogWritten());
         EXPECT_EQ(c.getDebugLogFile(), "run.log");
     }},
    {"console_enable", {"-console", "disable", "-console", "enable"},
     [](const ProjectConfig& c) { EXPECT_TRUE(c.isConsoleShown()); }},
    {"console_other_word_hides", {"-console", "yes"},
     [](const ProjectConfig& c) { EXPECT_FALSE(c.isConsoleShown()); }},
    {"console_is_case_sensitive", {"-console", "Enable"},
     [](const ProjectConfig& c) { EXPECT_FALSE(c.isConsoleShown()); }},
    {"position", {"-position", "100,200"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getWindowOffset(), Vec2(100, 200)); }},
    {"position_words_keep_default", {"-position", "a,b"},
     [](const ProjectConfig& c) { EXPECT_TRUE(c.getWindowOffset().isZero()); }},
    {"position_words_keep_earlier", {"-position", "10,20", "-position", "a,b"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getWindowOffset(), Vec2(10, 20)); }},
    {"position_without_x", {"-position", ",200"},
     [](const ProjectConfig& c) { EXPECT_TRUE(c.getWindowOffset().isZero()); }},
    {"debugger_codeide", {"-debugger", "codeide"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getDebuggerType(), ProjectConfig::kDebuggerCodeIde); }},
    {"debugger_studio", {"-debugger", "studio"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getDebuggerType(), ProjectConfig::kDebuggerStudio); }},
    {"debugger_unknown_keeps", {"-debugger", "studio", "-debugger", "ldt"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getDebuggerType(), ProjectConfig::kDebuggerStudio); }},
    {"flags", {"-app-menu", "-resize-window", "-retina-display"},
     [](const ProjectConfig& c) {
         EXPECT_TRUE(c.hasAppMenu());
         EXPECT_TRUE(c.isWindowResizable());
         EXPECT_TRUE(c.isRetinaDisplay());
     }},
    {"port_takes_no_value", {"-port", "-resize-window"},
     [](const ProjectConfig& c) { EXPECT_TRUE(c.isWindowResizable()); }},
    {"listen", {"-listen", "0.0.0.0"}, [](const ProjectConfig& c) { EXPECT_EQ(c.getBindAddress(), "0.0.0.0"); }},
    {"search_path_keeps_middle_empty", {"-search-path", "a;;b"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getSearchPaths(), (Args{"a", "", "b"})); }},
    {"search_path_final_delimiter", {"-search-path", "a;"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getSearchPaths(), (Args{"a"})); }},
    {"first_search_path", {"-first-search-path", "/x;/y"},
     [](const ProjectConfig& c) { EXPECT_EQ(c.getFirstSearchPaths(), (Args{"/x", "/y"})); }},
    {"unknown_options_skipped", {"-fullscreen", "/game", "-Workdir", "/x", "-resize-window"},
     [](const ProjectConfig& c) {
         EXPECT_EQ(c.getProjectDir(), "");
         EXPECT_TRUE(c.isWindowResizable());
     }},
    {"missing_value_stops_reading", {"-resize-window", "-entry"},
     [](const ProjectConfig& c) {
         EXPECT_TRUE(c.isWindowResizable());
         EXPECT_EQ(c.getScriptFile(), "$(PROJDIR)/");
     }},
    {"value_is_taken_even_when_it_looks_like_an_option", {"-listen", "-retina-display"},
     [](const ProjectConfig& c) {
         EXPECT_EQ(c.getBindAddress(), "-retina-display");
         EXPECT_FALSE(c.isRetinaDisplay());
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, ProjectConfigOptions, ::testing::ValuesIn(kOptionCases),
                         [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST(ProjectConfig, PortLogsAndConsumesNothing) {
    duroz2d::test::LogCapture log;
    applied({"-port"});
    EXPECT_TRUE(log.contains("TODO:"));
}

TEST(ProjectConfig, SplitByDelimiterReadsLikeLines) {
    EXPECT_EQ(splitByDelimiter("a;;b", ';'), (Args{"a", "", "b"}));
    EXPECT_EQ(splitByDelimiter("a;", ';'), (Args{"a"}));
    EXPECT_EQ(splitByDelimiter("", ';'), Args{});
    EXPECT_EQ(splitByDelimiter(";", ';'), (Args{""}));
}

TEST(ProjectConfig, NormalizesSeparators) {
    std::string text = "a\\b/c";
    normalizePathSeparators(text);
    EXPECT_EQ(text, "a/b/c");
    normalizePathSeparators(text, '\\');
    EXPECT_EQ(text, "a\\b\\c");
}

TEST(ProjectConfig, FrameOrientation) {
    ProjectConfig config;
    config.setFrameSize(Size(0, 100));
    config.setFrameSize(Size(100, -1));
    EXPECT_EQ(config.getFrameSize(), Size(960, 640));
    EXPECT_TRUE(config.isFrameLandscape());
    config.turnFrameToLandscape();
    EXPECT_EQ(config.getFrameSize(), Size(960, 640));
    config.turnFrameToPortrait();
    EXPECT_EQ(config.getFrameSize(), Size(640, 960));
    EXPECT_TRUE(config.isFramePortrait());
    config.turnFrameToPortrait();
    EXPECT_EQ(config.getFrameSize(), Size(640, 960));
    config.setFrameSize(Size(500, 500));
    EXPECT_FALSE(config.isFrameLandscape());
    EXPECT_FALSE(config.isFramePortrait());
    config.turnFrameToLandscape();  // a square swaps, unseen
    EXPECT_EQ(config.getFrameSize(), Size(500, 500));
}

TEST(ProjectConfig, ExpandsTheProjectMacro) {
    ProjectConfig config = inGame();
    EXPECT_EQ(config.expandProjectDirMacro("$(PROJDIR)/src/main.lua"), "/game/src/main.lua");
    EXPECT_EQ(config.expandProjectDirMacro("$(PROJDIR)src/main.lua"), "/game/src/main.lua");
    EXPECT_EQ(config.expandProjectDirMacro("$(PROJDIR)"), "/game/");
    EXPECT_EQ(config.expandProjectDirMacro(""), "/game/");
    EXPECT_EQ(config.expandProjectDirMacro("/abs/file.lua"), "/abs/file.lua");
    EXPECT_EQ(config.expandProjectDirMacro("plain/file.lua"), "plain/file.lua");

    EXPECT_EQ(config.toProjectRelativePath("/game/res/a.png"), "$(PROJDIR)/res/a.png");
    EXPECT_EQ(config.toProjectRelativePath("/gameover/a.png"), "/gameover/a.png");
    EXPECT_EQ(config.toProjectRelativePath("res/a.png"), "$(PROJDIR)/res/a.png");
    EXPECT_EQ(config.toProjectRelativePath("$(PROJDIR)/x"), "$(PROJDIR)/x");
    EXPECT_EQ(config.toProjectRelativePath(""), "$(PROJDIR)/");
}

TEST(ProjectConfig, PathsFollowTheProjectWhenItMoves) {
    ProjectConfig config = inGame();
    config.setScriptFile("/game/src/main.lua");
    config.setProjectDir("/moved/game");
    EXPECT_EQ(config.getExpandedScriptFile(), "/moved/game/src/main.lua");
    EXPECT_EQ(config.getExpandedWritablePath(), "/moved/game/");
}

TEST(ProjectConfig, SearchPathTextIsKeptProjectRelative) {
    ProjectConfig config = inGame();
    config.appendSearchPathText("");
    EXPECT_EQ(config.getSearchPathText(), "");
    config.appendSearchPathText("res");
    config.appendSearchPathText("/game/src");
    config.appendSearchPathText("/elsewhere");
    EXPECT_EQ(config.getSearchPathText(), "$(PROJDIR)/res;$(PROJDIR)/src;/elsewhere");
    EXPECT_EQ(config.splitSearchPathText(), (Args{"$(PROJDIR)/res", "$(PROJDIR)/src", "/elsewhere"}));
    config.setSearchPathText(";a;;");
    EXPECT_EQ(config.splitSearchPathText(), (Args{"a"}));
}

TEST(ProjectConfig, DebugLogPath) {
    ProjectConfig config;
    EXPECT_EQ(config.resolveDebugLogPath(), "debug.log");
    config.setProjectDir("/game");
    EXPECT_EQ(config.resolveDebugLogPath(), "/game/debug.log");
    config.setDebugLogFile("logs/run.log");
    EXPECT_EQ(config.resolveDebugLogPath(), "/game/logs/run.log");
    config.setDebugLogFile("/var/tmp/run.log");
    EXPECT_EQ(config.resolveDebugLogPath(), "/var/tmp/run.log");
}

TEST(ProjectConfig, RestartLineOfAPlainProject) {
    ProjectConfig config = inGame();
    EXPECT_EQ(config.buildCommandLineArgs(ProjectConfig::kOptionAll),
              (Args{"-workdir", "/game/", "-entry", "/game/", "-writable-path", "/game/", "-resolution", "960x640",
                    "-console", "enable"}));
    EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionAll),
              "-workdir \"/game/\" -entry \"/game/\" -writable-path \"/game/\" -resolution 960x640 -console enable");
}

TEST(ProjectConfig, WritesEveryOptionInItsOrder) {
    ProjectConfig config = inGame();
    config.applyCommandLineArgs({"sim", "-entry", "src/main.lua", "-scale", "0.75", "-write-debug-log", "run.log",
                                 "-console", "disable", "-position", "100,200", "-debugger", "studio", "-listen",
                                 "127.0.0.1", "-search-path", "/a/;/b/", "-first-search-path", "/f/"});
    EXPECT_EQ(config.buildCommandLineArgs(ProjectConfig::kOptionAll),
              (Args{"-workdir", "/game/", "-entry", "/game/src/main.lua", "-writable-path", "/game/", "-resolution",
                    "960x640", "-scale", "0.75", "-write-debug-log", "/game/run.log", "-console", "disable",
                    "-position", "100,200", "-debugger", "studio", "-listen", "127.0.0.1", "-search-path",
                    "/a/;/b/", "-first-search-path", "/f/"}));
    EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionAll),
              "-workdir \"/game/\" -entry \"/game/src/main.lua\" -writable-path \"/game/\" -resolution 960x640 "
              "-scale 0.75 -write-debug-log /game/run.log -console disable -position 100,200 -debugger studio "
              "-listen 127.0.0.1 -search-path \"/a/\";\"/b/\" -first-search-path \"/f/\"");
}

TEST(ProjectConfig, MaskSelectsOptions) {
    ProjectConfig config = inGame();
    config.setFrameScale(0.5f);
    EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionResolution | ProjectConfig::kOptionScale),
              "-resolution 960x640 -scale 0.5");
    EXPECT_EQ(config.buildCommandLine(0x4 | 0x80), "");
    EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionConsole), "-console enable");
}

TEST(ProjectConfig, ScaleIsWrittenOnlyBelowOne) {
    for (float scale : {1.0f, 2.0f}) {
        ProjectConfig config;
        config.setFrameScale(scale);
        EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionScale), "") << scale;
    }
    ProjectConfig config;
    config.setFrameScale(0.25f);
    EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionScale), "-scale 0.25");
    config.setFrameScale(1.0f / 3.0f);
    EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionScale), "-scale 0.33");
}

TEST(ProjectConfig, PositionNeedsBothCoordinates) {
    ProjectConfig config;
    config.setWindowOffset(Vec2(0, 200));
    EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionPosition), "");
    config.setWindowOffset(Vec2(-10, 200));
    EXPECT_EQ(config.buildCommandLine(ProjectConfig::kOptionPosition), "-position -10,200");
}

TEST(ProjectConfig, QuotesArguments) {
    EXPECT_EQ(ProjectConfig::quoteArgument(""), "\"\"");
    EXPECT_EQ(ProjectConfig::quoteArgument("/game/"), "\"/game/\"");
    EXPECT_EQ(ProjectConfig::quoteArgument("dir\\sub\\"), "\"dir\\sub\\\\\"");
    EXPECT_EQ(ProjectConfig::quoteArgument("say \"hi\""), "\"say \\\"hi\\\"\"");
}

TEST(ProjectConfig, SplitsWhatQuoteArgumentWrote) {
    const Args texts{"", "/game/", "with space", "dir\\sub\\", "say \"hi\"", "a\\\\\"b", "tab\there"};
    std::string line;
    for (const std::string& text : texts) {
        line += ProjectConfig::quoteArgument(text) + "  ";
    }
    EXPECT_EQ(ProjectConfig::splitCommandLine(line), texts);
    EXPECT_EQ(ProjectConfig::splitCommandLine("  -a  b\t\"c d\"e "), (Args{"-a", "b", "c de"}));
}

// A configuration written out and read back holds the same settings.
struct RoundTripCase {
    const char* name;
    Args options;
};

class ProjectConfigRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

void expectSameSettings(const ProjectConfig& expected, const ProjectConfig& actual) {
    EXPECT_EQ(actual.getProjectDir(), expected.getProjectDir());
    EXPECT_EQ(actual.getExpandedScriptFile(), expected.getExpandedScriptFile());
    EXPECT_EQ(actual.getExpandedWritablePath(), expected.getExpandedWritablePath());
    EXPECT_EQ(actual.getFrameSize(), expected.getFrameSize());
    EXPECT_FLOAT_EQ(actual.getFrameScale(), expected.getFrameScale());
    EXPECT_EQ(actual.isDebugLogWritten(), expected.isDebugLogWritten());
    if (expected.isDebugLogWritten()) {
        EXPECT_EQ(actual.resolveDebugLogPath(), expected.resolveDebugLogPath());
    }
    EXPECT_EQ(actual.isConsoleShown(), expected.isConsoleShown());
    EXPECT_EQ(actual.getWindowOffset(), expected.getWindowOffset());
    EXPECT_EQ(actual.getDebuggerType(), expected.getDebuggerType());
    EXPECT_EQ(actual.getBindAddress(), expected.getBindAddress());
    EXPECT_EQ(actual.getSearchPaths(), expected.getSearchPaths());
    EXPECT_EQ(actual.getFirstSearchPaths(), expected.getFirstSearchPaths());
}

TEST_P(ProjectConfigRoundTrip, TextLineReadsBackTheSame) {
    const ProjectConfig original = applied(GetParam().options);
    const std::string line = original.buildCommandLine(ProjectConfig::kOptionAll);
    Args args{"/opt/duroz/bin/simulator"};
    for (const std::string& item : ProjectConfig::splitCommandLine(line)) {
        args.push_back(item);
    }
    ProjectConfig restarted;
    restarted.applyCommandLineArgs(args);
    SCOPED_TRACE(line);
    expectSameSettings(original, restarted);
}

TEST_P(ProjectConfigRoundTrip, ArgumentVectorReadsBackTheSame) {
    const ProjectConfig original = applied(GetParam().options);
    Args args{"/opt/duroz/bin/simulator"};
    for (const std::string& item : original.buildCommandLineArgs(ProjectConfig::kOptionAll)) {
        args.push_back(item);
    }
    ProjectConfig restarted;
    restarted.applyCommandLineArgs(args);
    expectSameSettings(original, restarted);
}

const RoundTripCase kRoundTripCases[] = {
    {"defaults", {}},
    {"plain_project", {"-workdir", "/game"}},
    {"entry_and_size", {"-workdir", "/game", "-entry", "src/main.lua", "-resolution", "1136x640"}},
    {"entry_outside", {"-workdir", "/game", "-entry", "/lib/boot.lua", "-writable-path", "/data/w"}},
    {"no_project_relative_entry", {"-entry", "src/main.lua"}},
    {"everything",
     {"-workdir", "/my games/first", "-entry", "src/main.lua", "-writable-path", "/data/my saves",
      "-resolution", "640x1136", "-scale", "0.5", "-write-debug-log", "logs/run 1.log", "-console", "disable",
      "-position", "120,80", "-debugger", "codeide", "-listen", "127.0.0.1", "-search-path",
      "/a dir/;/b/;rel", "-first-search-path", "/first/"}},
    {"quotes_in_paths", {"-workdir", "/odd \"name\"/", "-search-path", "/x\"y/;;/z/"}},
    {"debug_log_absolute", {"-write-debug-log", "/var/tmp/sim.log"}},
    {"studio", {"-debugger", "studio", "-position", "-5,7"}},
    {"relative_project", {"-workdir", "rel", "-entry", "src/main.lua"}},
    {"large_numbers", {"-resolution", "1234567x2000000", "-position", "1500000,-3000000"}},
    {"empty_last_search_path", {"-search-path", "a;;", "-first-search-path", ";b;"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ProjectConfigRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(ProjectConfig, CopiesMemberByMember) {
    ProjectConfig config = applied({"-workdir", "/game", "-listen", "10.0.0.1", "-search-path", "/s/"});
    ProjectConfig copy;
    copy = config;
    expectSameSettings(config, copy);
}

TEST(ProjectConfig, LogsASummary) {
    duroz2d::test::LogCapture log;
    ProjectConfig config;
    config.logSummary();
    const std::vector<std::string> expected{
        "Project Config:",
        "    project dir: ",
        "    writable path: $(PROJDIR)/",
        "    script file: $(PROJDIR)/",
        "    frame size: 960 x 640",
        "    frame scale: 1.00",
        "    show console: YES",
        "    write debug log: NO ()",
        "    listen: ",
        "    debugger: none",
        "    add searching path:",
        "\n\n",
    };
    EXPECT_EQ(log.lines(), expected);

    log.clear();
    config = applied({"-workdir", "/game", "-write-debug-log", "d.log", "-debugger", "codeide", "-search-path",
                      "/a/;/b/"});
    config.logSummary();
    EXPECT_TRUE(log.contains("    write debug log: /game/d.log (/game/d.log)"));
    EXPECT_TRUE(log.contains("    debugger: Duroz Code IDE"));
    EXPECT_EQ(log.count("        /"), 2u);
}

TEST(ProjectConfig, IsValidWhenTheProjectExists) {
    duroz2d::test::TempDir dir;
    dir.write("src/main.lua", "print('hi')");
    ProjectConfig config;
    config.setProjectDir(dir.path());
    config.setScriptFile("src/main.lua");
    EXPECT_TRUE(config.isValid());
    config.setScriptFile("src/missing.lua");
    EXPECT_FALSE(config.isValid());
}

TEST(ProjectConfig, LanguageDataChoosesTheManagerByExtension) {
    duroz2d::test::TempDir dir;
    const std::string json = dir.write("strings.json", "{\"hello\": \"bonjour\"}");
    ProjectConfig config;
    config.applyCommandLineArgs({"sim", "-language-data-path", json});
    ASSERT_EQ(durozstudio::LocalizationHelper::getCurrentManager(),
              durozstudio::JsonLocalizationManager::getInstance());
    EXPECT_FALSE(durozstudio::LocalizationHelper::isBinManager());
    EXPECT_EQ(durozstudio::LocalizationHelper::getCurrentManager()->getLocalizationString("hello"), "bonjour");
    EXPECT_EQ(durozstudio::LocalizationHelper::getCurrentManager()->getLocalizationString("bye"), "bye");

    config.applyLanguageDataFile(dir.path() + "strings.bin");
    EXPECT_EQ(durozstudio::LocalizationHelper::getCurrentManager(),
              durozstudio::BinLocalizationManager::getInstance());
    EXPECT_TRUE(durozstudio::LocalizationHelper::isBinManager());
}

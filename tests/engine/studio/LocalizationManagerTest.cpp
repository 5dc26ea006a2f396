#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/studio/LocalizationManager.h"
#include "engine/studio/StudioFile.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace durozstudio {
namespace {

class JsonLocalization : public ::testing::Test {
protected:
    void TearDown() override { JsonLocalizationManager::destroyInstance(); }

    ILocalizationManager* manager = JsonLocalizationManager::getInstance();
    duroz2d::test::TempDir dir;
};

TEST_F(JsonLocalization, StringsAreTheirKeysTextsAndEveryOtherKeyAnswersItself) {
    const std::string file = dir.write("fr.json", R"({"File": "Fichier", "Count": 3, "Title": "Titre",)"
                                                  R"( "Title": "Titre 2", "z\u0000ero": "\u00e9t\u00e9"})");
    ASSERT_TRUE(manager->initLanguageData(file));
    EXPECT_EQ(manager->getLocalizationString("File"), "Fichier");
    EXPECT_EQ(manager->getLocalizationString("Title"), "Titre 2") << "the last of a key given twice";
    EXPECT_EQ(manager->getLocalizationString(std::string("z\0ero", 5)), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(manager->getLocalizationString("Count"), "Count");
    EXPECT_EQ(manager->getLocalizationString("Absent"), "Absent");
}

// A file it cannot take is named in a line of its own and leaves no data.
TEST_F(JsonLocalization, AFileItCannotTakeIsNamedAndLeavesNoData) {
    const std::string good = dir.write("good.json", R"({"File": "Fichier"})");
    const std::string huge = dir.write("huge.json", R"({"File": "Datei"})");
    std::filesystem::resize_file(huge, StudioReader::kMaxFileBytes + 1);
    struct Case {
        std::string file;
        const char* line;
    };
    const Case cases[] = {
        {dir.write("list.json", R"(["File", "Fichier"])"), "the file is not a JSON object"},
        {dir.write("torn.json", R"({"File": "Fich)"), "not JSON at offset"},
        {dir.write("empty.json", ""), "not JSON at offset 0"},
        {huge, "larger than 16777216 bytes"},
        {dir.path() + "absent.json", "no such file"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(manager->initLanguageData(good));
        duroz2d::test::LogCapture logs;
        EXPECT_FALSE(manager->initLanguageData(c.file)) << c.file;
        EXPECT_EQ(logs.count("JsonLocalizationManager: "), 1u) << c.file;
        EXPECT_EQ(logs.count("JsonLocalizationManager: " + c.file + ": " + c.line), 1u) << c.file;
        EXPECT_EQ(manager->getLocalizationString("File"), "File") << c.file;
    }
}

}  // namespace
}  // namespace durozstudio

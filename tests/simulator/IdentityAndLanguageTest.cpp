#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "desktop/fake/FakeServices.h"
#include "simulator/DeviceIdentity.h"
#include "simulator/LanguageTable.h"
#include "simulator/ScreenSizeCatalog.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

using duroz2d::Size;

namespace {

// The file "lang" in a folder that is the only search path while it lives.
class LanguageFile {
public:
    explicit LanguageFile(const char* text) : _saved(duroz2d::FileUtils::getInstance()->getSearchPaths()) {
        if (text) {
            _dir.write("lang", text);
        }
        duroz2d::FileUtils::getInstance()->setSearchPaths({_dir.path()});
    }
    ~LanguageFile() { duroz2d::FileUtils::getInstance()->setSearchPaths(_saved); }

private:
    duroz2d::test::TempDir _dir;
    std::vector<std::string> _saved;
};

const char* const kLang =
    "{\"zh-CN\": {\"File\": \"\\u6587\\u4ef6\", \"Exit\": \"\\u9000\\u51fa\", \"Help\": 7},"
    " \"fr\": \"not an object\"}";

}  // namespace

TEST(LanguageTable, TranslatesKnownTitlesAndKeepsTheRest) {
    LanguageFile file(kLang);
    LanguageTable table;
    table.load();
    EXPECT_EQ(table.translate("zh-CN", "File"), "\xe6\x96\x87\xe4\xbb\xb6");
    EXPECT_EQ(table.translate("zh-CN", "Refresh"), "Refresh");
    EXPECT_EQ(table.translate("zh-CN", "Help"), "Help");
    EXPECT_EQ(table.translate("fr", "File"), "File");
    EXPECT_EQ(table.translate("en-US", "File"), "File");
}

TEST(LanguageTable, LoadsOnce) {
    LanguageTable table;
    {
        LanguageFile file(kLang);
        table.load();
    }
    LanguageFile other("{\"zh-CN\": {\"File\": \"other\"}}");
    table.load();
    EXPECT_TRUE(table.isLoaded());
    EXPECT_EQ(table.translate("zh-CN", "File"), "\xe6\x96\x87\xe4\xbb\xb6");
}

TEST(LanguageTable, MissingOrMalformedFileWarnsAndLeavesEnglish) {
    const struct {
        const char* text;
        const char* warning;
    } cases[] = {
        {nullptr, "[WARNING]:not find lang"},
        {"{\"zh-CN\": {\"File\": ", "[WARNING]:read json file lang failed because of"},
    };
    for (const auto& each : cases) {
        LanguageFile file(each.text);
        duroz2d::test::LogCapture log;
        LanguageTable table;
        table.load();
        EXPECT_TRUE(log.contains(each.warning)) << each.warning;
        EXPECT_EQ(table.translate("zh-CN", "File"), "File");
    }
}

TEST(LanguageTable, OtherFileName) {
    LanguageFile file(nullptr);
    LanguageTable table("missing-lang");
    EXPECT_EQ(table.getFileName(), "missing-lang");
    EXPECT_FALSE(table.isLoaded());
}

TEST(DeviceIdentity, TakesTheFirstPreferredLanguageAndTheHardwareAddress) {
    desktop::fake::FakeUiLanguage language;
    language.languages = {"zh-CN", "en-US"};
    desktop::fake::FakeNetworkAdapters adapters;
    adapters.address = desktop::HardwareAddress{0x02, 0x00, 0x5e, 0x0a, 0xbc, 0xff};
    DeviceIdentity identity(&language, &adapters);
    EXPECT_EQ(identity.getLanguage(), "zh-CN");
    EXPECT_EQ(identity.getUserId(), "02-00-5E-0A-BC-FF");
    adapters.address = desktop::HardwareAddress{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(identity.ensureUserId(), "02-00-5E-0A-BC-FF");
}

TEST(DeviceIdentity, FallsBackWithoutLanguageOrAdapter) {
    desktop::fake::FakeUiLanguage language;
    language.languages = {};
    desktop::fake::FakeNetworkAdapters adapters;
    adapters.address.reset();
    DeviceIdentity identity(&language, &adapters);
    EXPECT_EQ(identity.getLanguage(), "en");
    EXPECT_EQ(identity.getUserId(), "guid-fixed-1234567890");

    DeviceIdentity alone(nullptr, nullptr);
    EXPECT_EQ(alone.getLanguage(), "en");
    EXPECT_EQ(alone.getUserId(), "guid-fixed-1234567890");
}

TEST(DeviceIdentity, ReadsMacAddress) {
    desktop::fake::FakeNetworkAdapters adapters;
    std::string address = "unchanged";
    EXPECT_TRUE(readMacAddress(&adapters, address));
    EXPECT_EQ(address, "02-00-5E-10-20-30");
    adapters.address.reset();
    address = "unchanged";
    EXPECT_FALSE(readMacAddress(&adapters, address));
    EXPECT_EQ(address, "unchanged");
    EXPECT_FALSE(readMacAddress(nullptr, address));
}

TEST(ScreenSizeCatalog, HoldsTheFourteenPortraitPresets) {
    ScreenSizeCatalog catalog;
    ASSERT_EQ(catalog.getCount(), 14);
    EXPECT_EQ(catalog.getPreset(0).title, "iPhone 3Gs (320x480)");
    EXPECT_EQ(catalog.getPreset(2).title, "iPhone 5 (640x1136)");
    EXPECT_EQ(catalog.getPreset(13).title, "Android (1080x1920)");
    EXPECT_EQ(catalog.getPreset(13).width, 1080);
    EXPECT_EQ(catalog.getPreset(13).height, 1920);
    for (int index = 0; index < catalog.getCount(); ++index) {
        EXPECT_LT(catalog.getPreset(index).width, catalog.getPreset(index).height) << index;
    }
    EXPECT_EQ(ScreenSizeCatalog::getInstance()->getCount(), 14);
}

TEST(ScreenSizeCatalog, IndexOfSizeInEitherOrientation) {
    ScreenSizeCatalog catalog;
    EXPECT_EQ(catalog.indexOfSize(Size(640, 960)), 1);
    EXPECT_EQ(catalog.indexOfSize(Size(960, 640)), 1);
    EXPECT_EQ(catalog.indexOfSize(Size(1136, 640)), 2);
    EXPECT_EQ(catalog.indexOfSize(Size(1136.9f, 640.2f)), 2);
    EXPECT_EQ(catalog.indexOfSize(Size(1000, 1000)), -1);
    EXPECT_EQ(catalog.indexOfSize(Size(1e30f, 640)), -1);
}

TEST(ScreenSizeCatalog, IndexOutOfRangeIsNoPreset) {
    ScreenSizeCatalog catalog;
    EXPECT_FALSE(catalog.hasPreset(14));
    EXPECT_FALSE(catalog.hasPreset(-1));
    EXPECT_TRUE(catalog.hasPreset(0));
    EXPECT_EQ(catalog.getPreset(14).title, "");
    EXPECT_EQ(catalog.getPreset(-1).width, 0);
}

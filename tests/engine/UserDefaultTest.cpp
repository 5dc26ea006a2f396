#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "engine/2d/Director.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.path());
        store = UserDefault::getInstance();
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    // The store as a new run finds it on disk.
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        store = UserDefault::getInstance();
        return store;
    }
    std::string path() const { return dir.path() + "UserDefault.xml"; }

    test::TempDir dir;
    UserDefault* store = nullptr;
};

TEST_F(UserDefaultTest, TheFileLivesInTheWritablePathAsItStoodWhenMade) {
    EXPECT_EQ(UserDefault::getXMLFilePath(), path());
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    test::TempDir other;
    FileUtils::getInstance()->setWritablePath(other.path());
    EXPECT_EQ(UserDefault::getXMLFilePath(), path()) << "the singleton keeps its path";
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(UserDefault::isXMLFileExist());
    EXPECT_EQ(reopen()->getXMLFilePath(), other.path() + "UserDefault.xml") << "a new one follows the path";
}

TEST_F(UserDefaultTest, MissingKeysReadTheirDefaultOrNothing) {
    EXPECT_EQ(store->getIntegerForKey("none"), 0);
    EXPECT_FALSE(store->getBoolForKey("none"));
    EXPECT_EQ(store->getFloatForKey("none"), 0.0f);
    EXPECT_EQ(store->getDoubleForKey("none"), 0.0);
    EXPECT_EQ(store->getStringForKey("none"), "");
    EXPECT_EQ(store->getIntegerForKey("none", 7), 7);
    EXPECT_TRUE(store->getBoolForKey("none", true));
    EXPECT_EQ(store->getStringForKey("none", "dflt"), "dflt");
    EXPECT_EQ(store->getIntegerForKey(nullptr, 3), 3);
}

// A value is kept as text and read as another type as far as its text allows.
TEST_F(UserDefaultTest, ValuesReadAsOtherTypesThroughTheirText) {
    store->setIntegerForKey("int", 12);
    store->setBoolForKey("bool", true);
    store->setDoubleForKey("double", 0.1);
    store->setFloatForKey("float", 2.5f);
    store->setStringForKey("word", "hello");
    store->setStringForKey("number", " 42 ");
    struct Case {
        const char* key;
        int asInt;
        bool asBool;
        double asDouble;
        const char* asString;
    };
    const Case cases[] = {
        {"int", 12, true, 12.0, "12"},
        {"bool", 1, true, 1.0, "true"},
        {"double", 0, true, 0.1, "0.10000000000000001"},
        {"float", 2, true, 2.5, "2.5"},
        {"word", -1, false, -1.0, "hello"},
        {"number", 42, true, 42.0, " 42 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->getIntegerForKey(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store->getBoolForKey(c.key, false), c.asBool) << c.key;
        EXPECT_DOUBLE_EQ(store->getDoubleForKey(c.key, -1.0), c.asDouble) << c.key;
        EXPECT_EQ(store->getStringForKey(c.key), c.asString) << c.key;
    }
    store->setDoubleForKey("big", 1e300);
    EXPECT_EQ(store->getIntegerForKey("big"), 2147483647) << "out of range saturates";
}

TEST_F(UserDefaultTest, EveryValueAndOddKeyComesBackFromTheFile) {
    const std::string odd[] = {"a key with blanks", "<&>\"'", "tab\tline\nreturn\r", "ünïcødé ✓ 𝄞", ""};
    for (const std::string& key : odd) {
        store->setStringForKey(key.c_str(), "value of " + key);
    }
    store->setDoubleForKey("pi", 3.141592653589793);
    store->setFloatForKey("third", 1.0f / 3.0f);
    store->setIntegerForKey("low", -2147483647 - 1);
    store->setBoolForKey("off", false);
    store->setStringForKey("cut", std::string("before\0after", 12));
    ASSERT_TRUE(store->flush());
    reopen();
    for (const std::string& key : odd) {
        EXPECT_EQ(store->getStringForKey(key.c_str()), "value of " + key) << key;
    }
    EXPECT_EQ(store->getDoubleForKey("pi"), 3.141592653589793) << "every digit";
    EXPECT_EQ(store->getFloatForKey("third"), 1.0f / 3.0f);
    EXPECT_EQ(store->getIntegerForKey("low"), -2147483647 - 1);
    EXPECT_FALSE(store->getBoolForKey("off", true));
    EXPECT_EQ(store->getStringForKey("cut"), "before") << "a string ends at its first zero byte";
}

TEST_F(UserDefaultTest, CharactersXmlCannotCarryAreRefusedAndChangeNothing) {
    test::LogCapture logs;
    store->setStringForKey("kept", "old");
    const std::string refused[] = {std::string("\x01"), "\x1f", "\xff", "\xc0\x80", "\xed\xa0\x80", "\xe2\x82"};
    for (const std::string& bad : refused) {
        store->setStringForKey("kept", bad);
        store->setStringForKey(bad.c_str(), "value");
        EXPECT_EQ(store->getStringForKey("kept"), "old");
        EXPECT_EQ(store->getStringForKey(bad.c_str(), "absent"), "absent");
    }
    EXPECT_EQ(logs.count("holds a character the store cannot keep; nothing changed"), 2 * std::size(refused));
}

TEST_F(UserDefaultTest, DeletedKeysAreGoneAfterTheNextRun) {
    store->setIntegerForKey("a", 1);
    store->setIntegerForKey("b", 2);
    store->flush();
    store->deleteValueForKey("a");
    store->deleteValueForKey("never there");
    reopen();
    EXPECT_EQ(store->getIntegerForKey("a", -1), -1);
    EXPECT_EQ(store->getIntegerForKey("b"), 2);
}

// The values set since the last flush are written when the singleton goes
// and when the director ends the run.
TEST_F(UserDefaultTest, UnflushedValuesAreWrittenOnANormalEnd) {
    store->setIntegerForKey("score", 1200);
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    EXPECT_EQ(reopen()->getIntegerForKey("score"), 1200) << "destroyInstance writes";

    store->setIntegerForKey("score", 1300);
    Director* director = Director::getInstance();
    director->end();
    director->mainLoop();
    Director::destroyInstance();
    EXPECT_NE(test::readWholeFile(path()).find("1300"), std::string::npos) << "the director's end writes";
}

// Each write replaces the file: a second name for the old file keeps the
// old bytes, and no scratch file stays behind.
TEST_F(UserDefaultTest, AFlushReplacesTheFileRatherThanWritingIntoIt) {
    store->setStringForKey("version", "first");
    ASSERT_TRUE(store->flush());
    const std::string oldBytes = test::readWholeFile(path());
    const std::string link = dir.path() + "old-store.xml";
    ASSERT_EQ(::link(path().c_str(), link.c_str()), 0);
    store->setStringForKey("version", "second");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(test::readWholeFile(link), oldBytes);
    EXPECT_NE(test::readWholeFile(path()).find("second"), std::string::npos);
    struct stat a{}, b{};
    ASSERT_EQ(::stat(path().c_str(), &a), 0);
    ASSERT_EQ(::stat(link.c_str(), &b), 0);
    EXPECT_NE(a.st_ino, b.st_ino);
    ::unlink(link.c_str());
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "only the store itself";
}

TEST_F(UserDefaultTest, AStoreThatDoesNotParseIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string torn[] = {"<?xml version=\"1.0\"?>\n<userDefaultRoot>\n    <entry key=\"score\" val",
                                "", "<otherRoot/>"};
    for (const std::string& bytes : torn) {
        UserDefault::destroyInstance();
        dir.write("UserDefault.xml", bytes);
        ::unlink((path() + ".bad").c_str());
        test::LogCapture logs;
        store = UserDefault::getInstance();
        EXPECT_EQ(store->getIntegerForKey("score", -1), -1);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(path() + " does not parse"), std::string::npos) << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find("kept as " + path() + ".bad, the store starts empty"), std::string::npos);
        EXPECT_EQ(test::readWholeFile(path() + ".bad"), bytes) << "nothing is lost to the next write";
        store->setIntegerForKey("score", 5);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(test::readWholeFile(path() + ".bad"), bytes);
    }
}

}  // namespace
}  // namespace duroz2d

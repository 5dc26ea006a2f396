#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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
    // The names in the store's folder, sorted.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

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

mode_t modeOf(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST_F(UserDefaultTest, AWriteKeepsThePermissionsOfTheStoreItReplaces) {
    store->setIntegerForKey("n", 0);
    ASSERT_TRUE(store->flush());
    int n = 1;
    for (mode_t mode : {0644, 0640, 0660, 0604, 0600, 0444}) {
        ASSERT_EQ(::chmod(path().c_str(), mode), 0);
        store->setIntegerForKey("n", n++);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(modeOf(path()), mode) << std::oct << mode;
    }
    EXPECT_EQ(reopen()->getIntegerForKey("n"), n - 1);
}

// The first store is made as any file the game writes.
TEST_F(UserDefaultTest, ANewStoreTakesItsPermissionsFromTheUmask) {
    for (mode_t mask : {022, 077, 002}) {
        ::unlink(path().c_str());
        const mode_t before = ::umask(mask);
        store->setIntegerForKey("mask", static_cast<int>(mask));
        const bool written = store->flush();
        ::umask(before);
        ASSERT_TRUE(written);
        EXPECT_EQ(modeOf(path()), 0666 & ~mask) << std::oct << mask;
    }
}

// What a write killed mid-way leaves: its scratch file beside the store.
TEST_F(UserDefaultTest, OpeningTheStoreRemovesScratchFilesThatKilledWritesLeft) {
    store->setStringForKey("kept", "yes");
    ASSERT_TRUE(store->flush());
    UserDefault::destroyInstance();
    dir.write(".UserDefault.xml.a1B2c3", "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n    <entry key=");
    dir.write(".UserDefault.xml.ZZZZZZ", "");
    const std::string others[] = {".UserDefault.xml.bad", ".UserDefault.xml.abcdefg", ".UserDefault.xml.ab-def",
                                  ".Other.xml.abcdef", "UserDefault.xml.abcdef", "mine.txt"};
    for (const std::string& name : others) {
        dir.write(name, "not the store's");
    }
    std::filesystem::create_directory(dir.path() + ".UserDefault.xml.folder");
    // A write of another process still in progress holds its file locked.
    const std::string inFlight = dir.write(".UserDefault.xml.Live00", "half");
    const int held = ::open(inFlight.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    store = UserDefault::getInstance();
    EXPECT_EQ(store->getStringForKey("kept"), "yes");
    std::vector<std::string> expected(std::begin(others), std::end(others));
    expected.insert(expected.end(), {".UserDefault.xml.Live00", ".UserDefault.xml.folder", "UserDefault.xml"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderNames(), expected);
    ::close(held);
    EXPECT_EQ(reopen()->getStringForKey("kept"), "yes");
    const std::vector<std::string> after = folderNames();
    EXPECT_EQ(std::count(after.begin(), after.end(), ".UserDefault.xml.Live00"), 0) << "released, it is a leftover";
}

// A writer killed at any moment leaves a whole store, old or new, and the
// next run finds no scratch file.
TEST_F(UserDefaultTest, AWriterKilledAtAnyMomentLeavesAWholeStoreAndNoLeftovers) {
    const std::string bulk(256 * 1024, 'x');
    store->setStringForKey("bulk", bulk);
    store->setIntegerForKey("round", 0);
    ASSERT_TRUE(store->flush());
    for (int kill = 0; kill < 12; ++kill) {
        UserDefault::destroyInstance();
        const pid_t writer = ::fork();
        if (writer == 0) {
            UserDefault* own = UserDefault::getInstance();
            for (int round = 1;; ++round) {
                own->setIntegerForKey("round", round);
                own->flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 1700 * kill));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        test::LogCapture logs;
        store = UserDefault::getInstance();
        EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
        EXPECT_EQ(store->getStringForKey("bulk"), bulk) << "kill " << kill;
        EXPECT_EQ(folderNames(), std::vector<std::string>{"UserDefault.xml"}) << "kill " << kill;
    }
}

// A write that cannot finish (here the file size limit stands in for a
// full disk) fails with a line, keeps the old store and leaves nothing.
TEST_F(UserDefaultTest, AWriteThatCannotFinishKeepsTheOldStore) {
    store->setStringForKey("version", "old");
    ASSERT_TRUE(store->flush());
    ASSERT_EQ(::chmod(path().c_str(), 0640), 0);
    const std::string oldBytes = test::readWholeFile(path());
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        test::LogCapture logs;
        store->setStringForKey("version", std::string(64 * 1024, 'n'));
        const bool refused = !store->flush() && logs.count("UserDefault: cannot write " + path()) == 1;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(test::readWholeFile(path()), oldBytes);
    EXPECT_EQ(modeOf(path()), 0640u);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"UserDefault.xml"});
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

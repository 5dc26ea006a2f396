#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(dir.path());
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    test::TempDir dir;
    FileUtils* fu = nullptr;
};

// ---- search paths and resolution ------------------------------------------

TEST_F(FileUtilsTest, SearchPathsAreAbsoluteWithATrailingSlash) {
    EXPECT_EQ(fu->getSearchPaths(), std::vector<std::string>{dir.path()});

    fu->setSearchPaths({"a", "b/", "/abs/x", ""});
    fu->addSearchPath("c");
    fu->addSearchPath("/first", true);
    const std::string& root = dir.path();
    EXPECT_EQ(fu->getSearchPaths(),
              (std::vector<std::string>{"/first/", root + "a/", root + "b/", "/abs/x/", root, root + "c/"}));

    // Relative paths follow the root when it moves; absolute ones stay.
    fu->setDefaultResourceRootPath("/elsewhere");
    EXPECT_EQ(fu->getDefaultResourceRootPath(), "/elsewhere/");
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"/first/", "/elsewhere/a/", "/elsewhere/b/",
                                                              "/abs/x/", "/elsewhere/", "/elsewhere/c/"}));
}

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWinsAndHitsAreCached) {
    std::string second = dir.write("second/x.txt", "2");
    fu->setSearchPaths({"first", "second"});
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), second);

    // A file that appears later in an earlier path is not seen while the
    // cached hit stands...
    std::string first = dir.write("first/x.txt", "1");
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), second);
    // ...until the cache is purged.
    fu->purgeCachedEntries();
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), first);

    // Every change of the search paths drops the cache too.
    ASSERT_EQ(::unlink(first.c_str()), 0);
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), first);
    fu->setSearchPaths({"first", "second"});
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), second);
    dir.write("first/x.txt", "1");
    fu->addSearchPath("third");
    EXPECT_EQ(fu->fullPathForFilename("x.txt"), first);
}

TEST_F(FileUtilsTest, NamesWithFoldersAndResolutionOrders) {
    std::string variant = dir.write("img/hd/a.png", "hd");
    std::string plain = dir.write("img/b.png", "sd");
    fu->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(fu->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", ""}));
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), variant);
    EXPECT_EQ(fu->fullPathForFilename("img/b.png"), plain);
    // A directory is never a file.
    EXPECT_EQ(fu->fullPathForFilename("img"), "");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreTakenAsTheyStand) {
    std::string file = dir.write("abs.txt", "x");
    fu->setSearchPaths({"nowhere"});
    EXPECT_EQ(fu->fullPathForFilename(file), file);
    EXPECT_TRUE(fu->isFileExist(file));
    EXPECT_EQ(fu->fullPathForFilename(dir.path() + "missing.txt"), "");
    EXPECT_FALSE(fu->isFileExist(dir.path() + "missing.txt"));
}

TEST_F(FileUtilsTest, LookupDictionaryRenamesBeforeResolution) {
    std::string target = dir.write("new.png", "n");
    fu->setFilenameLookupDictionary({{"old.png", Value("new.png")}});
    EXPECT_EQ(fu->getNewFilename("old.png"), "new.png");
    EXPECT_EQ(fu->getNewFilename("other.png"), "other.png");
    EXPECT_EQ(fu->fullPathForFilename("old.png"), target);
}

TEST_F(FileUtilsTest, AMissIsLoggedOnceButIsFileExistStaysQuiet) {
    test::LogCapture capture;
    EXPECT_FALSE(fu->isFileExist("nope.txt"));
    EXPECT_TRUE(capture.lines().empty());

    EXPECT_EQ(fu->fullPathForFilename("nope.txt"), "");
    EXPECT_EQ(capture.count("nope.txt"), 1u);

    fu->setPopupNotify(false);
    EXPECT_EQ(fu->fullPathForFilename("nope.txt"), "");
    EXPECT_EQ(capture.count("nope.txt"), 1u);
}

TEST_F(FileUtilsTest, ConcurrentResolutionWhilePurging) {
    for (int i = 0; i < 20; ++i) {
        dir.write("res/f" + std::to_string(i), "x");
    }
    fu->setSearchPaths({"res"});
    std::atomic<bool> wrong{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                std::string name = "f" + std::to_string(round % 20);
                if (fu->fullPathForFilename(name) != dir.path() + "res/" + name) {
                    wrong = true;
                }
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        fu->purgeCachedEntries();
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_FALSE(wrong);
}

// ---- whole-file reads -----------------------------------------------------

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte) {
    const std::string bytes("a\0b\xff\n", 5);
    dir.write("bin.dat", bytes);
    Data data = fu->getDataFromFile("bin.dat");
    ASSERT_EQ(data.getSize(), 5);
    EXPECT_EQ(std::memcmp(data.getBytes(), bytes.data(), 5), 0);
    EXPECT_EQ(fu->getStringFromFile("bin.dat"), bytes);

    std::vector<char> vector;
    ResizableBufferAdapter<std::vector<char>> buffer(&vector);
    EXPECT_EQ(fu->getContents("bin.dat", &buffer), FileUtils::Status::OK);
    EXPECT_EQ(std::string(vector.begin(), vector.end()), bytes);
    EXPECT_EQ(fu->getFileSize("bin.dat"), 5);
}

TEST_F(FileUtilsTest, AnEmptyFileReadsAsNoBytes) {
    dir.write("empty.txt", "");
    std::string text = "stale";
    ResizableBufferAdapter<std::string> buffer(&text);
    EXPECT_EQ(fu->getContents("empty.txt", &buffer), FileUtils::Status::OK);
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(fu->getDataFromFile("empty.txt").isNull());
}

TEST_F(FileUtilsTest, FailedReadsGiveNothingAndOneLine) {
    dir.write("folder/inside.txt", "x");
    std::string sparse = dir.write("huge.bin", "");
    ASSERT_EQ(::truncate(sparse.c_str(), FileUtils::kMaxFileSize + 1), 0);

    struct Row {
        std::string name;
        FileUtils::Status status;
    };
    const Row rows[] = {
        {"missing.txt", FileUtils::Status::NotExists},
        {"", FileUtils::Status::NotExists},
        {"folder", FileUtils::Status::NotExists},
        {"huge.bin", FileUtils::Status::TooLarge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::LogCapture capture;
        std::string text;
        ResizableBufferAdapter<std::string> buffer(&text);
        EXPECT_EQ(fu->getContents(row.name, &buffer), row.status);
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(capture.lines().size(), 1u);

        capture.clear();
        EXPECT_TRUE(fu->getDataFromFile(row.name).isNull());
        EXPECT_EQ(fu->getStringFromFile(row.name), "");
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    EXPECT_EQ(fu->getContents("missing.txt", nullptr), FileUtils::Status::NotInitialized);
    EXPECT_EQ(fu->getFileSize("missing.txt"), -1);
}

TEST_F(FileUtilsTest, WritesCreateOrReplaceFiles) {
    std::string path = dir.path() + "out.txt";
    EXPECT_TRUE(fu->writeStringToFile("first", path));
    EXPECT_TRUE(fu->writeStringToFile("2nd", path));
    EXPECT_EQ(test::readWholeFile(path), "2nd");
    test::LogCapture capture;
    EXPECT_FALSE(fu->writeStringToFile("x", dir.path() + "no/such/folder/out.txt"));
    EXPECT_EQ(capture.lines().size(), 1u);
}

// ---- files and directories ------------------------------------------------

TEST_F(FileUtilsTest, DirectoriesAreMadeWithTheirParentsAndRemovedWhole) {
    std::string deep = dir.path() + "a/b/c/";
    EXPECT_TRUE(fu->createDirectory(deep));
    EXPECT_TRUE(fu->createDirectory(deep));  // already there
    EXPECT_TRUE(fu->isDirectoryExist(deep));
    EXPECT_TRUE(fu->isDirectoryExist("a/b"));  // through the search paths
    EXPECT_FALSE(fu->isDirectoryExist("a/x"));
    std::string file = dir.write("a/b/c/f.txt", "x");

    EXPECT_FALSE(fu->removeDirectory(file));
    EXPECT_TRUE(fu->removeFile(file));
    EXPECT_FALSE(fu->removeFile(file));
    dir.write("a/b/c/g.txt", "x");
    EXPECT_TRUE(fu->removeDirectory(dir.path() + "a"));
    EXPECT_FALSE(fu->isDirectoryExist(dir.path() + "a"));
    EXPECT_FALSE(fu->removeDirectory(dir.path() + "a"));
}

TEST_F(FileUtilsTest, RenameInPlaceAndAcrossPaths) {
    dir.write("r/one.txt", "1");
    EXPECT_TRUE(fu->renameFile(dir.path() + "r", "one.txt", "two.txt"));
    EXPECT_TRUE(fu->isFileExist(dir.path() + "r/two.txt"));
    EXPECT_TRUE(fu->renameFile(dir.path() + "r/two.txt", dir.path() + "three.txt"));
    EXPECT_EQ(test::readWholeFile(dir.path() + "three.txt"), "1");
    test::LogCapture capture;
    EXPECT_FALSE(fu->renameFile(dir.path() + "r/gone.txt", dir.path() + "x.txt"));
}

TEST_F(FileUtilsTest, PathHelpers) {
    struct Relative {
        const char* file;
        const char* relativeTo;
        const char* expected;
    };
    const Relative rows[] = {
        {"b.png", "/res/ui/a.plist", "/res/ui/b.png"},
        {"sub/b.png", "ui.pkg/a.plist", "ui.pkg/sub/b.png"},
        {"b.png", "a.plist", "b.png"},
        {"/abs/b.png", "/res/a.plist", "/abs/b.png"},
        {"b.png", "/res/dir/", "/res/dir/b.png"},
    };
    for (const Relative& row : rows) {
        EXPECT_EQ(fu->fullPathFromRelativeFile(row.file, row.relativeTo), row.expected) << row.file;
    }
    EXPECT_TRUE(fu->isAbsolutePath("/a"));
    EXPECT_FALSE(fu->isAbsolutePath("a/b"));
    EXPECT_FALSE(fu->isAbsolutePath(""));
    EXPECT_EQ(fu->getFileExtension("/a.b/c.PNG"), ".png");
    EXPECT_EQ(fu->getFileExtension("/a.b/c"), "");
}

TEST_F(FileUtilsTest, WritablePathDefaultsToAPerUserFolderMadeOnDemand) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", (dir.path() + "data").c_str(), 1);
    FileUtils::destroyInstance();
    fu = FileUtils::getInstance();
    std::string writable = fu->getWritablePath();
    EXPECT_EQ(writable, dir.path() + "data/duroz-simulator/");
    EXPECT_TRUE(fu->isDirectoryExist(writable));
    if (saved) {
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }

    fu->setWritablePath("/tmp/chosen");
    EXPECT_EQ(fu->getWritablePath(), "/tmp/chosen");
}

// ---- plists ---------------------------------------------------------------

TEST_F(FileUtilsTest, PlistRoundTripKeepsEveryKind) {
    ValueMap nested{{"deep", Value(ValueVector{Value(ValueMap{{"leaf", Value(-1)}})})}};
    ValueMap dict{
        {"int", Value(42)},
        {"negative", Value(-7)},
        {"double", Value(0.1)},
        {"float", Value(0.5f)},
        {"byte", Value(static_cast<unsigned char>(9))},
        {"bigUnsigned", Value(4000000000u)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"text", Value("  a <b> & \"c\" \xc3\xa9  ")},
        {"lineEnds", Value("\rone\rtwo\r\nthree\n\r")},
        {"key with a\rreturn", Value("\r")},
        {"emptyText", Value("")},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(false), Value()})},
        {"emptyList", Value(ValueVector{})},
        {"emptyDict", Value(ValueMap{})},
        {"nested", Value(nested)},
        {"intKeys", Value(ValueMapIntKey{{-3, Value("m")}})},
        {"nothing", Value()},
    };
    std::string path = dir.path() + "round.plist";
    ASSERT_TRUE(fu->writeToFile(dict, path));
    ValueMap read = fu->getValueMapFromFile(path);

    ValueMap expected = dict;
    expected["float"] = 0.5;
    expected["byte"] = 9;
    expected["bigUnsigned"] = 4000000000.0;
    expected["list"] = ValueVector{Value(1), Value("two"), Value(false)};
    expected["intKeys"] = ValueMap{{"-3", Value("m")}};
    expected.erase("nothing");
    EXPECT_EQ(Value(read), Value(expected)) << Value(read).getDescription();

    // The same map always gives the same file.
    ASSERT_TRUE(fu->writeValueMapToFile(read, path + "2"));
    ASSERT_TRUE(fu->writeValueMapToFile(expected, path + "3"));
    EXPECT_EQ(test::readWholeFile(path + "2"), test::readWholeFile(path + "3"));
}

TEST_F(FileUtilsTest, PlistVectorRoundTrip) {
    ValueVector array{Value(1), Value(ValueMap{{"k", Value(2.5)}}), Value(ValueVector{Value("x")})};
    std::string path = dir.path() + "array.plist";
    ASSERT_TRUE(fu->writeValueVectorToFile(array, path));
    EXPECT_EQ(Value(fu->getValueVectorFromFile(path)), Value(array));
    // A vector file is not a map file, and the other way round.
    test::LogCapture capture;
    EXPECT_TRUE(fu->getValueMapFromFile(path).empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(FileUtilsTest, PlistElementKinds) {
    const std::string xml =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>i</key><integer> 12 </integer>"
        "<key>big</key><integer>5000000000</integer>"
        "<key>r</key><real>-2.5e3</real>"
        "<key>t</key><true/><key>f</key><false/>"
        "<key>d</key><date>2024-01-02T03:04:05Z</date>"
        "<key>b</key><data>SGVsbG8=</data>"
        "<key>s</key><string>a&amp;b</string>"
        "<key>e</key><string/>"
        "<key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>"
        "</dict></plist>";
    ValueMap map = fu->getValueMapFromData(xml.data(), static_cast<int>(xml.size()));
    const ValueMap expected{
        {"i", Value(12)},
        {"big", Value(5000000000.0)},
        {"r", Value(-2500.0)},
        {"t", Value(true)},
        {"f", Value(false)},
        {"d", Value("2024-01-02T03:04:05Z")},
        {"b", Value("SGVsbG8=")},
        {"s", Value("a&b")},
        {"e", Value("")},
        {"dup", Value(2)},
    };
    EXPECT_EQ(Value(map), Value(expected)) << Value(map).getDescription();
}

TEST_F(FileUtilsTest, MalformedPlistsGiveAnEmptyMapAndALine) {
    const char* documents[] = {
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>",
        "<plist><array><string>x</string></array></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>x</string></dict></plist>",
        "<plist><dict><key>a</key><color>red</color></dict></plist>",
        "<plist></plist>",
        "",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        test::LogCapture capture;
        EXPECT_TRUE(fu->getValueMapFromData(document, static_cast<int>(std::strlen(document))).empty());
        EXPECT_EQ(capture.lines().size(), 1u);
    }
    test::LogCapture capture;
    EXPECT_TRUE(fu->getValueMapFromData(nullptr, 10).empty());
    EXPECT_TRUE(fu->getValueMapFromFile("missing.plist").empty());
    EXPECT_EQ(capture.lines().size(), 2u);
}

std::string nestedArrays(int depth) {
    std::string xml = "<plist><dict><key>k</key>";
    for (int i = 0; i < depth; ++i) {
        xml += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        xml += "</array>";
    }
    return xml + "</dict></plist>";
}

TEST_F(FileUtilsTest, PlistNestingIsBounded) {
    // The top dict counts as one level.
    const int allowed = FileUtils::kMaxPlistDepth - 1;
    std::string fits = nestedArrays(allowed);
    EXPECT_EQ(fu->getValueMapFromData(fits.data(), static_cast<int>(fits.size())).size(), 1u);

    for (int depth : {allowed + 1, 100000}) {
        SCOPED_TRACE(depth);
        test::LogCapture capture;
        std::string deep = nestedArrays(depth);
        EXPECT_TRUE(fu->getValueMapFromData(deep.data(), static_cast<int>(deep.size())).empty());
        EXPECT_EQ(capture.lines().size(), 1u);
    }

    // What cannot be read back is not written either.
    Value chain(ValueVector{});
    for (int i = 0; i < FileUtils::kMaxPlistDepth; ++i) {
        chain = Value(ValueVector{chain});
    }
    std::string path = dir.path() + "deep.plist";
    test::LogCapture capture;
    EXPECT_FALSE(fu->writeToFile(ValueMap{{"k", chain}}, path));
    EXPECT_FALSE(fu->isFileExist(path));
    EXPECT_EQ(capture.lines().size(), 1u);
}

// ---- the package hook -----------------------------------------------------

// Entries live under "ui.pkg/"; counts how often the engine asks.
class FakePackager final : public FilePackager {
public:
    bool isPackagePath(const std::string& path) override { return path.rfind("ui.pkg/", 0) == 0; }
    std::string findPackagePath(const std::string& fileName) override {
        ++finds;
        std::string path = "ui.pkg/" + fileName;
        return entries.count(path) ? path : std::string();
    }
    bool readPackageData(const std::string& packagePath, ResizableBuffer* buffer) override {
        auto it = entries.find(packagePath);
        if (it == entries.end() || failReads) {
            return false;
        }
        buffer->resize(it->second.size());
        std::memcpy(buffer->buffer(), it->second.data(), it->second.size());
        return true;
    }

    std::map<std::string, std::string> entries{{"ui.pkg/a.png", std::string("PK\0data", 7)}};
    int finds = 0;
    bool failReads = false;
};

class FileUtilsPackageTest : public FileUtilsTest {
protected:
    void SetUp() override {
        FileUtilsTest::SetUp();
        fu->setNormalPackager(&packager);
    }
    void TearDown() override {
        fu->setNormalPackager(nullptr);
        FileUtilsTest::TearDown();
    }
    FakePackager packager;
};

TEST_F(FileUtilsPackageTest, PlainNamesMissingOnDiskResolveIntoThePackage) {
    EXPECT_EQ(fu->getNormalPackager(), &packager);
    EXPECT_EQ(fu->fullPathForFilename("a.png"), "ui.pkg/a.png");
    EXPECT_EQ(fu->fullPathForFilename("a.png"), "ui.pkg/a.png");
    EXPECT_EQ(packager.finds, 1);  // the second answer came from the cache

    // A file on disk comes first.
    std::string onDisk = dir.write("b.png", "disk");
    packager.entries["ui.pkg/b.png"] = "pkg";
    EXPECT_EQ(fu->fullPathForFilename("b.png"), onDisk);

    // A package path is already full.
    EXPECT_EQ(fu->fullPathForFilename("ui.pkg/a.png"), "ui.pkg/a.png");
    EXPECT_EQ(fu->fullPathForFilename("c.png"), "");
}

TEST_F(FileUtilsPackageTest, ExistenceAndPackagePathTest) {
    EXPECT_TRUE(fu->isFileExist("a.png"));
    EXPECT_TRUE(fu->isFileExist("ui.pkg/a.png"));
    EXPECT_FALSE(fu->isFileExist("c.png"));
    EXPECT_TRUE(fu->isPackageFilePath("ui.pkg/a.png"));
    EXPECT_FALSE(fu->isPackageFilePath("res/a.png"));

    fu->setNormalPackager(nullptr);
    EXPECT_FALSE(fu->isPackageFilePath("ui.pkg/a.png"));
    // Installing or removing a packager drops the cached package hits.
    EXPECT_FALSE(fu->isFileExist("a.png"));
}

TEST_F(FileUtilsPackageTest, WholeFileReadsGoThroughThePackager) {
    const std::string bytes("PK\0data", 7);
    EXPECT_EQ(fu->getStringFromFile("a.png"), bytes);
    EXPECT_EQ(fu->getDataFromFile("ui.pkg/a.png").toString(), bytes);
    EXPECT_EQ(fu->getFileSize("a.png"), 7);

    packager.failReads = true;
    test::LogCapture capture;
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    EXPECT_EQ(fu->getContents("a.png", &buffer), FileUtils::Status::ReadFailed);
    EXPECT_TRUE(fu->getDataFromFile("a.png").isNull());
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(FileUtilsPackageTest, PlistsInsideAPackage) {
    ASSERT_TRUE(fu->writeToFile(ValueMap{{"k", Value(1)}}, dir.path() + "p.plist"));
    packager.entries["ui.pkg/p2.plist"] = test::readWholeFile(dir.path() + "p.plist");
    ValueMap map = fu->getValueMapFromFile("p2.plist");
    EXPECT_EQ(Value(map), Value(ValueMap{{"k", Value(1)}}));
}

}  // namespace
}  // namespace duroz2d

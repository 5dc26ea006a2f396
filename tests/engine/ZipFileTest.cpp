#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ZipUtils.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

std::string compressible() {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes += static_cast<char>(i % 7 == 0 ? 0 : 'a' + i % 26);
    }
    return bytes;
}

class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.path() + "fixture.zip";
        ASSERT_TRUE(test::writeZip(path, entries));
        bytes = test::readWholeFile(path);
    }

    std::vector<std::string> walk(ZipFile& zip) {
        std::vector<std::string> names;
        for (std::string name = zip.getFirstFilename(); !name.empty(); name = zip.getNextFilename()) {
            names.push_back(name);
        }
        return names;
    }

    void expectContents(ZipFile& zip) {
        EXPECT_EQ(walk(zip), (std::vector<std::string>{"a.txt", "dir/", "dir/b.bin", "empty.txt"}));
        EXPECT_TRUE(zip.fileExists("dir/b.bin"));
        EXPECT_FALSE(zip.fileExists("b.bin"));

        ssize_t size = -1;
        unsigned char* data = zip.getFileData("dir/b.bin", &size);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(size)), entries[2].bytes);
        std::free(data);

        std::vector<char> buffer;
        ResizableBufferAdapter<std::vector<char>> adapter(&buffer);
        EXPECT_TRUE(zip.getFileData("a.txt", &adapter));
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "hello");
        EXPECT_TRUE(zip.getFileData("empty.txt", &adapter));
        EXPECT_TRUE(buffer.empty());
    }

    test::TempDir dir;
    const std::vector<test::ZipEntry> entries{
        {"a.txt", "hello"},
        {"dir/", ""},
        {"dir/b.bin", compressible()},
        {"empty.txt", ""},
    };
    std::string path;
    std::string bytes;
};

TEST_F(ZipFileTest, ReadsAnArchiveOnDisk) {
    ZipFile zip(path);
    ASSERT_TRUE(zip.isValid());
    expectContents(zip);
}

TEST_F(ZipFileTest, ReadsAnArchiveInMemoryFromItsOwnCopy) {
    std::string copy = bytes;
    std::unique_ptr<ZipFile> zip(ZipFile::createWithBuffer(copy.data(), copy.size()));
    ASSERT_NE(zip, nullptr);
    copy.assign(copy.size(), '\0');
    expectContents(*zip);
}

TEST_F(ZipFileTest, FilterLimitsTheEntriesSeen) {
    ZipFile zip(path, "dir/");
    EXPECT_EQ(walk(zip), (std::vector<std::string>{"dir/", "dir/b.bin"}));
    EXPECT_FALSE(zip.fileExists("a.txt"));
    EXPECT_TRUE(zip.setFilter(""));
    EXPECT_TRUE(zip.fileExists("a.txt"));
}

TEST_F(ZipFileTest, MissingEntryGivesNothing) {
    ZipFile zip(path);
    ssize_t size = 99;
    EXPECT_EQ(zip.getFileData("nope", &size), nullptr);
    EXPECT_EQ(size, 0);
    std::string text = "stale";
    ResizableBufferAdapter<std::string> adapter(&text);
    EXPECT_FALSE(zip.getFileData("nope", &adapter));
    EXPECT_TRUE(text.empty());
}

TEST_F(ZipFileTest, WalkPastTheEndStaysAtTheEnd) {
    ZipFile zip(path);
    zip.getFirstFilename();
    for (int i = 0; i < 3; ++i) {
        zip.getNextFilename();
    }
    EXPECT_EQ(zip.getNextFilename(), "");
    EXPECT_EQ(zip.getNextFilename(), "");
    EXPECT_EQ(zip.getFirstFilename(), "a.txt");
}

TEST(ZipFileInput, WhatIsNotAZipDoesNotOpen) {
    test::TempDir dir;
    test::LogCapture capture;
    const std::string text = "PK but not really an archive, just some text long enough to look for a directory";
    std::string textFile = dir.write("not.zip", text);

    ZipFile fromFile(textFile);
    EXPECT_FALSE(fromFile.isValid());
    EXPECT_EQ(fromFile.getFirstFilename(), "");
    EXPECT_FALSE(fromFile.fileExists("a"));
    EXPECT_FALSE(ZipFile(dir.path() + "missing.zip").isValid());

    EXPECT_EQ(ZipFile::createWithBuffer(text.data(), text.size()), nullptr);
    EXPECT_EQ(ZipFile::createWithBuffer(text.data(), 0), nullptr);
    EXPECT_EQ(ZipFile::createWithBuffer(nullptr, 10), nullptr);
    EXPECT_EQ(duroz2d::unzOpen(textFile.c_str()), nullptr);
    EXPECT_EQ(duroz2d::unzOpenBuffer(text.data(), text.size()), nullptr);
}

TEST(ZipFileInput, AnEmptyArchiveOpensWithNoEntries) {
    test::TempDir dir;
    std::string path = dir.path() + "empty.zip";
    ASSERT_TRUE(test::writeZip(path, {}));
    std::string bytes = test::readWholeFile(path);
    std::unique_ptr<ZipFile> zip(ZipFile::createWithBuffer(bytes.data(), bytes.size()));
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(zip->getFirstFilename(), "");

    ZipFile onDisk(path);
    EXPECT_TRUE(onDisk.isValid());
    duroz2d::unzFile file = duroz2d::unzOpen(path.c_str());
    ASSERT_NE(file, nullptr);
    duroz2d::unz_global_info global;
    EXPECT_EQ(duroz2d::unzGetGlobalInfo(file, &global), UNZ_OK);
    EXPECT_EQ(global.number_entry, 0u);
    duroz2d::unzClose(file);
}

TEST(ZipFileInput, DamagedEntryFailsItsReadOnly) {
    test::TempDir dir;
    const std::string payload = "the stored payload of this entry";
    ASSERT_TRUE(test::writeZip(dir.path() + "d.zip", {{"good.txt", "fine"}, {"bad.txt", payload, true}}));
    std::string bytes = test::readWholeFile(dir.path() + "d.zip");
    size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    bytes[at] ^= 0x20;  // the CRC no longer matches

    std::unique_ptr<ZipFile> zip(ZipFile::createWithBuffer(bytes.data(), bytes.size()));
    ASSERT_NE(zip, nullptr);
    test::LogCapture capture;
    ssize_t size = 0;
    EXPECT_EQ(zip->getFileData("bad.txt", &size), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
    unsigned char* good = zip->getFileData("good.txt", &size);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(good), static_cast<size_t>(size)), "fine");
    std::free(good);
}

// The way the package manager unpacks an archive: count, walk, read.
TEST_F(ZipFileTest, EngineZipFunctionsWalkAndReadAnArchive) {
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory);
        duroz2d::unzFile file =
            inMemory ? duroz2d::unzOpenBuffer(bytes.data(), bytes.size()) : duroz2d::unzOpen(path.c_str());
        ASSERT_NE(file, nullptr);
        duroz2d::unz_global_info global;
        ASSERT_EQ(duroz2d::unzGetGlobalInfo(file, &global), UNZ_OK);
        EXPECT_EQ(global.number_entry, 4u);

        std::vector<std::string> names;
        for (int status = duroz2d::unzGoToFirstFile(file); status == UNZ_OK;
             status = duroz2d::unzGoToNextFile(file)) {
            char name[512];
            duroz2d::unz_file_info info;
            ASSERT_EQ(duroz2d::unzGetCurrentFileInfo(file, &info, name, sizeof(name), nullptr, 0, nullptr, 0), UNZ_OK);
            names.push_back(name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "dir/", "dir/b.bin", "empty.txt"}));

        ASSERT_EQ(duroz2d::unzLocateFile(file, "A.TXT", 2), UNZ_OK);
        ASSERT_EQ(duroz2d::unzOpenCurrentFile(file), UNZ_OK);
        char content[16] = {};
        EXPECT_EQ(duroz2d::unzReadCurrentFile(file, content, sizeof(content)), 5);
        EXPECT_EQ(duroz2d::unzReadCurrentFile(file, content, sizeof(content)), 0);
        EXPECT_EQ(std::string(content), "hello");
        EXPECT_EQ(duroz2d::unzCloseCurrentFile(file), UNZ_OK);
        EXPECT_NE(duroz2d::unzLocateFile(file, "missing", 1), UNZ_OK);
        EXPECT_EQ(duroz2d::unzClose(file), UNZ_OK);
    }
}

}  // namespace
}  // namespace duroz2d

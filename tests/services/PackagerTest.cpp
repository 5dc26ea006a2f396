#include "services/Packager.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "services/PackageFormat.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MeasuredBuffer.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/packwriter/PackageWriter.h"

namespace duroz2d {
namespace brinmar {
namespace {

namespace fs = std::filesystem;

// Every package of a test lives in a fresh folder that is also the working
// directory, since separate entry files are relative paths.
class PackagerTest : public ::testing::Test {
protected:

    static void writeBytes(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static void writeImage(const PackageImage& image, const std::string& packageName) {
        std::string error;
        ASSERT_TRUE(PackageWriter::write(image, packageName, ".", &error)) << error;
    }

    static std::optional<std::string> read(Packager& packager, const std::string& name) {
        std::string out = "untouched";
        ResizableBufferAdapter<std::string> buffer(&out);
        if (!packager.readFile(name, &buffer)) {
            EXPECT_TRUE(out == "untouched" || out.empty()) << "a failed read left content behind";
            return std::nullopt;
        }
        return out;
    }

    // A package of one in-package entry written by hand: recorded size and
    // type, and the stored bytes as given.
    static std::string oneEntryPackage(const std::string& name, uint32_t size, uint8_t type,
                                       const std::string& stored) {
        std::string package("vpf\x01\x00\x01", 6);
        appendPackageEntryRecord(&package, storedName(name), 0, size, static_cast<uint32_t>(stored.size()), type);
        return package + stored;
    }

    static std::string storedName(const std::string& name) {
        std::string stored;
        EXPECT_TRUE(encodePackageEntryName(name, &stored));
        return stored;
    }

    test::ScratchDirectory _scratch;
};

std::string sampleContent(size_t length, unsigned seed) {
    std::string text;
    static const char* words[] = {"sprite", "frame", "node", "\xE5\x9C\xB0\xE5\x9B\xBE", "{\"x\":", "0x7f", "\n"};
    while (text.size() < length) {
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % 7];
        text.push_back(static_cast<char>(seed >> 24));
    }
    text.resize(length);
    return text;
}

struct RoundTripCase {
    const char* label;
    bool separate;
    bool lzma;
    uint8_t type;
};

class PackagerRoundTrip : public PackagerTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(PackagerRoundTrip, EveryEntryReadsBackAsWritten) {
    const RoundTripCase& c = GetParam();
    PackageWriter writer({c.separate, c.lzma});
    std::vector<std::pair<std::string, std::string>> entries = {
        {"ui/button.png", sampleContent(5000, 1)},
        {"empty.txt", ""},
        {"one", "x"},
        {"\xE5\x9C\xB0\xE5\x9B\xBE/map.json", sampleContent(70000, 2)},
        {"all-bytes", [] {
             std::string all;
             for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
             return all + all;
         }()},
    };
    std::string error;
    for (const auto& [name, content] : entries) {
        if (c.separate && c.type == kEntryTypeStored && content.empty()) {
            continue;  // the writer refuses it: an empty entry file reads as missing
        }
        ASSERT_TRUE(writer.add(name, content, c.type, &error)) << error;
    }
    writeImage(writer.build("ui.pkg"), "ui.pkg");

    Packager packager("ui.pkg");
    ASSERT_TRUE(packager.isOpen());
    EXPECT_EQ(packager.getName(), "ui.pkg");
    for (const auto& [name, content] : entries) {
        if (c.separate && c.type == kEntryTypeStored && content.empty()) {
            continue;
        }
        EXPECT_TRUE(packager.hasFile(name)) << name;
        EXPECT_EQ(read(packager, name), content) << name;
    }
    EXPECT_FALSE(packager.hasFile("ui/button"));
    EXPECT_EQ(read(packager, "missing.png"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PackagerRoundTrip,
                         ::testing::Values(RoundTripCase{"InsidePlain", false, false, 0},
                                           RoundTripCase{"InsideLzma", false, true, 0},
                                           RoundTripCase{"InsideLzmaSubstituted", false, true, 1},
                                           RoundTripCase{"InsidePlainSubstituted", false, false, 1},
                                           RoundTripCase{"InsideStored", false, true, 3},
                                           RoundTripCase{"SeparatePlain", true, false, 0},
                                           RoundTripCase{"SeparateLzmaSubstituted", true, true, 1},
                                           RoundTripCase{"SeparateStored", true, false, 3}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PackagerTest, SeparateEntriesLieInTheirOwnFilesUnderAssets) {
    PackageWriter writer({true, false});
    std::string error;
    ASSERT_TRUE(writer.add("a.txt", "first", 0, &error));
    ASSERT_TRUE(writer.add("b.txt", "second", 0, &error));
    writeImage(writer.build("pk.v2.pkg"), "pk.v2.pkg");
    ASSERT_TRUE(fs::exists("assets/res/f_pk.v2/1.pf"));

    writeBytes("assets/res/f_pk.v2/1.pf", "SECOND");
    Packager packager("pk.v2.pkg");
    EXPECT_EQ(read(packager, "a.txt"), "first");
    EXPECT_EQ(read(packager, "b.txt"), "SECOND");
}

TEST_F(PackagerTest, PackageAndEntryFilesAreFoundThroughTheSearchPaths) {
    PackageWriter writer({true, false});
    std::string error;
    ASSERT_TRUE(writer.add("a.txt", "first", 0, &error));
    ASSERT_TRUE(PackageWriter::write(writer.build("ui.pkg"), "res/ui.pkg", "res", &error)) << error;
    FileUtils::getInstance()->addSearchPath((_scratch.path() / "res").string());
    Packager packager("ui.pkg");
    ASSERT_TRUE(packager.isOpen());
    EXPECT_EQ(packager.getName(), "ui.pkg");
    EXPECT_EQ(read(packager, "a.txt"), "first");
}

TEST_F(PackagerTest, EmptyPackageOpensWithItsDataAreaRightAfterTheHeader) {
    writeImage(PackageWriter().build("none.pkg"), "none.pkg");
    Packager packager("none.pkg");
    EXPECT_TRUE(packager.isOpen());
    EXPECT_FALSE(packager.hasFile(""));
}

// Names of every length up to the longest lay entry records across the
// 1,024-byte refills at every position: a name split across a refill, an end
// byte just before one, the trailer split. Offsets count from the index end,
// so one miscounted byte shows in every entry after it.
TEST_F(PackagerTest, RecordsAcrossBufferRefillsKeepTheIndexLengthExact) {
    PackageWriter writer;
    std::string error;
    std::vector<std::string> names;
    for (size_t length = 1; length <= kMaxEntryNameLength; ++length) {
        std::string name(length, static_cast<char>('a' + length % 26));
        name[0] = static_cast<char>(0x80 + length % 0x80);  // bytes from 0x80 stay as they are
        names.push_back(name);
        ASSERT_TRUE(writer.add(name, "entry " + std::to_string(length), 0, &error)) << error;
    }
    writeImage(writer.build("long.pkg"), "long.pkg");

    Packager packager("long.pkg");
    ASSERT_TRUE(packager.isOpen());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(read(packager, names[i]), "entry " + std::to_string(i + 1)) << "name length " << i + 1;
    }
}

TEST_F(PackagerTest, FirstOfTwoEntriesWithOneNameWins) {
    PackageWriter writer;
    std::string error;
    ASSERT_TRUE(writer.add("dup", "first", 0, &error));
    ASSERT_TRUE(writer.add("dup", "second", 0, &error));
    writeImage(writer.build("dup.pkg"), "dup.pkg");
    Packager packager("dup.pkg");
    EXPECT_TRUE(packager.hasFile("dup"));
    EXPECT_EQ(read(packager, "dup"), "first");
}

// Written by hand, not by the writer, so that the reader's substitution is
// checked against the table itself.
TEST_F(PackagerTest, SubstitutionMapsBytesBelow0x80ThroughTheTable) {
    std::string package("vpf\x01\x00\x01", 6);
    appendPackageEntryRecord(&package, "\x01\x02\xC3\xA9", 0, 4, 4, kEntryTypeSubstituted);
    writeBytes("sub.pkg", package + std::string("\x00\x05\x7F\x80", 4));
    Packager packager("sub.pkg");
    std::string name{static_cast<char>(kPackageSubstitution[1]), static_cast<char>(kPackageSubstitution[2]), '\xC3',
                     '\xA9'};
    ASSERT_TRUE(packager.hasFile(name));
    std::string expected{static_cast<char>(kPackageSubstitution[0]), static_cast<char>(kPackageSubstitution[5]),
                         static_cast<char>(kPackageSubstitution[0x7F]), '\x80'};
    EXPECT_EQ(read(packager, name), expected);
}

TEST(PackageSubstitution, IsAPermutationThatKeepsZero) {
    std::vector<bool> seen(128);
    for (uint8_t value : kPackageSubstitution) {
        ASSERT_LT(value, 128);
        EXPECT_FALSE(seen[value]) << int(value);
        seen[value] = true;
    }
    EXPECT_EQ(kPackageSubstitution[0], 0);
}

TEST_F(PackagerTest, StoredTypeIsNeverDecompressed) {
    std::string stream;
    ASSERT_TRUE(lzmaCompressPackageEntry(std::string(1000, 'z'), &stream));
    // Size equal to the stored bytes: a type 3 entry hands the stream out as it is.
    writeBytes("raw.pkg", oneEntryPackage("s", static_cast<uint32_t>(stream.size()), kEntryTypeStored, stream));
    Packager packager("raw.pkg");
    EXPECT_EQ(read(packager, "s"), stream);
}

// The writer trims the dictionary to the entry's length; its streams must
// still be what any decoder set to the format's full 8 MiB reads.
TEST(PackageLzma, WrittenStreamsDecodeWithTheFullDictionary) {
    std::string content = sampleContent(50000, 3);
    std::string stream;
    ASSERT_TRUE(lzmaCompressPackageEntry(content, &stream));
    lzma_stream decoder = LZMA_STREAM_INIT;
    ASSERT_EQ(initPackageLzmaDecoder(&decoder, kPackageLzmaDictionarySize), LZMA_OK);
    std::string out(content.size() + 1, '\0');
    decoder.next_in = reinterpret_cast<const uint8_t*>(stream.data());
    decoder.avail_in = stream.size();
    decoder.next_out = reinterpret_cast<uint8_t*>(&out[0]);
    decoder.avail_out = out.size();
    EXPECT_EQ(lzma_code(&decoder, LZMA_FINISH), LZMA_STREAM_END);
    out.resize(out.size() - decoder.avail_out);
    lzma_end(&decoder);
    EXPECT_EQ(out, content);
}

struct LzmaSizeCase {
    const char* label;
    int sizeDelta;    // recorded size minus the content's
    int streamDelta;  // stored stream bytes cut off
    bool reads;
};

class PackagerLzmaSizes : public PackagerTest, public ::testing::WithParamInterface<LzmaSizeCase> {};

TEST_P(PackagerLzmaSizes, DecodedSizeMustReachTheRecordedSize) {
    const LzmaSizeCase& c = GetParam();
    std::string content = sampleContent(20000, 7);
    std::string stream;
    ASSERT_TRUE(lzmaCompressPackageEntry(content, &stream));
    stream.resize(stream.size() - static_cast<size_t>(c.streamDelta));
    auto size = static_cast<uint32_t>(static_cast<int>(content.size()) + c.sizeDelta);
    writeBytes("z.pkg", oneEntryPackage("e", size, 0, stream));
    test::LogCapture log;
    Packager packager("z.pkg");
    std::optional<std::string> got = read(packager, "e");
    if (c.reads) {
        EXPECT_EQ(got, content.substr(0, size));
    } else {
        EXPECT_EQ(got, std::nullopt);
        EXPECT_TRUE(log.contains("z.pkg"));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PackagerLzmaSizes,
                         ::testing::Values(LzmaSizeCase{"Exact", 0, 0, true},
                                           LzmaSizeCase{"BytesLeftOverAfterTheSize", -100, 0, true},
                                           LzmaSizeCase{"StreamEndsBeforeTheSize", 100, 0, false},
                                           LzmaSizeCase{"StreamCutShort", 0, 2000, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// An entry's recorded size is a claim: a few bytes claiming gigabytes cost
// what decodes, not what they claim.
TEST_F(PackagerTest, AHugeClaimCostsOnlyWhatDecodes) {
    std::string stream;
    ASSERT_TRUE(lzmaCompressPackageEntry(std::string(1000, 'x'), &stream));
    writeBytes("claim.pkg", oneEntryPackage("e", 2254857830u, 0, stream));
    test::LogCapture log;
    Packager packager("claim.pkg");
    test::MeasuredBuffer buffer;
    EXPECT_FALSE(packager.readFile("e", &buffer));
    EXPECT_LE(buffer.largest, size_t(1) << 20);
    EXPECT_TRUE(buffer.bytes.empty());
    EXPECT_TRUE(log.contains("does not decode to 2254857830 bytes"));
}

TEST(PackageNames, BaseNameAndEntryFilePath) {
    EXPECT_EQ(packageBaseName("ui.pkg"), "ui");
    EXPECT_EQ(packageBaseName("a.b.pkg"), "a.b");
    EXPECT_EQ(packageBaseName("plain"), "plain");
    EXPECT_EQ(packageEntryFilePath("ui", 1234), "assets/res/f_ui/1234.pf");
    EXPECT_EQ(packageEntryFilePath("ui", 0xFFFFFFFFu), "assets/res/f_ui/-1.pf");
    EXPECT_EQ(packageEntryFilePath("ui", 0x80000000u), "assets/res/f_ui/-2147483648.pf");
}

// A well-formed package of two entries and ways to spoil its index.
struct MalformedCase {
    const char* label;
    std::string (*spoil)(std::string package);
    bool logged;
};

std::string wellFormed() {
    PackageWriter writer;
    std::string error;
    writer.add("first.txt", "one", 0, &error);
    writer.add("second.txt", "two", 0, &error);
    return writer.build("bad.pkg").package;
}

class PackagerMalformedIndex : public PackagerTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(PackagerMalformedIndex, LeavesThePackageUnopened) {
    writeBytes("bad.pkg", GetParam().spoil(wellFormed()));
    test::LogCapture log;
    Packager packager("bad.pkg");
    EXPECT_FALSE(packager.isOpen());
    EXPECT_FALSE(packager.hasFile("first.txt"));
    EXPECT_EQ(read(packager, "first.txt"), std::nullopt);
    EXPECT_EQ(log.contains("bad.pkg"), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, PackagerMalformedIndex,
    ::testing::Values(
        MalformedCase{"EmptyFile", [](std::string) { return std::string(); }, false},
        MalformedCase{"BadMagic", [](std::string p) { return p.replace(0, 3, "vpg"); }, true},
        MalformedCase{"HeaderCut", [](std::string p) { return p.substr(0, 5); }, true},
        MalformedCase{"NameRunsPastTheIndex", [](std::string p) { return p.substr(0, 6 + 4); }, true},
        MalformedCase{"TrailerCut", [](std::string p) { return p.substr(0, 6 + 10 + 7); }, true},
        MalformedCase{"CountLargerThanTheData",
                      [](std::string p) {
                          p[5] = '\x09';
                          return p;
                      },
                      true},
        MalformedCase{"NameOf200Bytes",
                      [](std::string p) {
                          std::string index("vpf\x01\x00\x01", 6);
                          appendPackageEntryRecord(&index, std::string(200, '\x41'), 0, 0, 0, 0);
                          return index;
                      },
                      true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PackagerTest, MissingPackageStaysUnopened) {
    Packager packager("nowhere.pkg");
    EXPECT_FALSE(packager.isOpen());
}

TEST_F(PackagerTest, TruncatedEntriesFailOnlyTheirOwnRead) {
    std::string package("vpf\x01\x00\x03", 6);
    appendPackageEntryRecord(&package, storedName("ok"), 0, 2, 2, 0);
    appendPackageEntryRecord(&package, storedName("stored"), 2, 5, 4, kEntryTypeStored);  // sizes differ
    appendPackageEntryRecord(&package, storedName("past"), 2, 50, 50, 0);  // data area is shorter
    writeBytes("cut.pkg", package + "okdata");
    test::LogCapture log;
    Packager packager("cut.pkg");
    ASSERT_TRUE(packager.isOpen());
    EXPECT_EQ(read(packager, "ok"), "ok");
    EXPECT_EQ(read(packager, "stored"), std::nullopt);
    EXPECT_EQ(read(packager, "past"), std::nullopt);
    EXPECT_EQ(log.count("cut.pkg"), 2u);
}

TEST_F(PackagerTest, ShortOrMissingEntryFilesFailTheRead) {
    PackageWriter writer({true, false});
    std::string error;
    ASSERT_TRUE(writer.add("short", "0123456789", 0, &error));
    ASSERT_TRUE(writer.add("gone", "abc", 0, &error));
    writeImage(writer.build("sep.pkg"), "sep.pkg");
    writeBytes("assets/res/f_sep/0.pf", "01234");
    fs::remove("assets/res/f_sep/1.pf");
    Packager packager("sep.pkg");
    ASSERT_TRUE(packager.isOpen());
    EXPECT_EQ(read(packager, "short"), std::nullopt);
    EXPECT_EQ(read(packager, "gone"), std::nullopt);
}

TEST_F(PackagerTest, TwoThreadsReadOnePackageAtOnce) {
    PackageWriter writer({false, true});
    std::string error;
    std::vector<std::string> contents;
    for (unsigned i = 0; i < 8; ++i) {
        contents.push_back(sampleContent(30000 + i * 1000, i));
        ASSERT_TRUE(writer.add("e" + std::to_string(i), contents.back(), 0, &error));
    }
    writeImage(writer.build("mt.pkg"), "mt.pkg");
    Packager packager("mt.pkg");
    std::atomic<int> wrong{0};
    auto reader = [&](unsigned start) {
        for (unsigned round = 0; round < 40; ++round) {
            unsigned i = (start + round) % contents.size();
            std::string out;
            ResizableBufferAdapter<std::string> buffer(&out);
            if (!packager.readFile("e" + std::to_string(i), &buffer) || out != contents[i]) {
                ++wrong;
            }
        }
    };
    std::thread a(reader, 0);
    std::thread b(reader, 3);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(PackageWriterNames, RefusesNamesTheIndexCannotHold) {
    PackageWriter writer;
    std::string error;
    EXPECT_TRUE(writer.add(std::string(199, 'n'), "", 0, &error));
    EXPECT_FALSE(writer.add(std::string(200, 'n'), "", 0, &error));
    EXPECT_FALSE(writer.add(std::string("a\0b", 3), "", 0, &error));
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

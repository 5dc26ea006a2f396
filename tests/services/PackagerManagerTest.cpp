#include "services/PackagerManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/2d/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "services/PackageFormat.h"
#include "services/PackageTextureReader.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/packwriter/PackageTextureWriter.h"
#include "tools/packwriter/PackageWriter.h"

namespace duroz2d {
namespace brinmar {
namespace {

namespace fs = std::filesystem;

// Packages live in a scratch folder that is the working directory and the
// only search path; the writable path is a folder of its own.
class PackagerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousWritable = files()->getWritablePath();
        files()->setWritablePath(writable.path());
    }

    void TearDown() override {
        files()->purgeCachedEntries();
        files()->setWritablePath(_previousWritable);
    }

    static FileUtils* files() { return FileUtils::getInstance(); }
    static TextureCache* cache() { return Director::getInstance()->getTextureCache(); }

    std::string scratchPath() const { return scratch.path().string() + "/"; }

    // A package of in-package entries, written into the scratch folder.
    void writePackage(const std::string& name, const std::map<std::string, std::string>& entries) {
        PackageWriter writer;
        std::string error;
        for (const auto& entry : entries) {
            ASSERT_TRUE(writer.add(entry.first, entry.second, kEntryTypeStored, &error)) << error;
        }
        ASSERT_TRUE(PackageWriter::write(writer.build(name), scratchPath() + name, scratchPath(), &error)) << error;
    }

    static std::string read(PackagerManager& manager, const std::string& path) {
        std::string out;
        ResizableBufferAdapter<std::string> buffer(&out);
        return manager.readPackageData(path, &buffer) ? out : "(none)";
    }

    test::ScratchDirectory scratch;
    test::TempDir writable;
    test::LogCapture logs;

private:
    std::string _previousWritable;
};

struct SearchPathCase {
    const char* label;
    std::vector<std::string> before;  // "W" stands for the writable path
    std::vector<std::string> after;
    bool writableWithoutSlash;
};

TEST_F(PackagerManagerTest, TheWritablePathLeadsTheSearchPaths) {
    const SearchPathCase cases[] = {
        {"put in front", {"/s/"}, {"W", "/s/"}, false},
        {"already first", {"W", "/s/", "W"}, {"W", "/s/", "W"}, false},
        {"moved from later", {"/s/", "W", "/t/"}, {"W", "/s/", "/t/"}, false},
        {"only the first later one moves", {"/s/", "W", "/t/", "W"}, {"W", "/s/", "/t/", "W"}, false},
        {"compared with a slash", {"/s/", "W"}, {"W", "/s/"}, true},
    };
    for (const SearchPathCase& c : cases) {
        const std::string w = writable.path();
        auto expand = [&](std::vector<std::string> paths) {
            for (auto& p : paths) {
                p = p == "W" ? w : p;
            }
            return paths;
        };
        files()->setSearchPaths(expand(c.before));
        files()->setWritablePath(c.writableWithoutSlash ? w.substr(0, w.size() - 1) : w);
        {
            PackagerManager manager;
            EXPECT_EQ(files()->getSearchPaths(), expand(c.after)) << c.label;
            EXPECT_EQ(files()->getNormalPackager(), &manager) << c.label;
            EXPECT_EQ(cache()->getPkgReader(), manager.getTextureReader()) << c.label;
        }
        EXPECT_EQ(files()->getNormalPackager(), nullptr) << c.label;
        EXPECT_EQ(cache()->getPkgReader(), nullptr) << c.label;
    }
}

TEST_F(PackagerManagerTest, AManagerGoingLeavesALaterManagersInstallationAlone) {
    auto* first = new PackagerManager();
    PackagerManager second;
    delete first;
    EXPECT_EQ(files()->getNormalPackager(), &second);
    EXPECT_EQ(cache()->getPkgReader(), second.getTextureReader());
}

struct PathFormCase {
    const char* path;
    bool package;
};

TEST_F(PackagerManagerTest, PackagePathsHaveTheFormNameDotPkgSlashEntry) {
    const PathFormCase cases[] = {
        {"ui.pkg/a.png", true},   {"ui.pkg/sub/a.png", true}, {".pkg/a", true},
        {"res/ui.pkg/a.png", false}, {"a.b.pkg/x.png", false}, {"ui.pkgx/a.png", false},
        {"ui.PKG/a.png", false},  {"ui.pkg", false},          {"ui/pkg", false},
        {"", false},              {"ui.pk/a", false},
    };
    PackagerManager manager;
    for (const PathFormCase& c : cases) {
        EXPECT_EQ(manager.isPackagePath(c.path), c.package) << c.path;
    }
}

TEST_F(PackagerManagerTest, TheLaterLoadedPackageWins) {
    writePackage("ui.pkg", {{"a.png", "from ui"}, {"only-ui.txt", "ui alone"}});
    writePackage("more.pkg", {{"a.png", "from more"}});
    PackagerManager manager;
    ASSERT_TRUE(manager.loadPackage("ui.pkg"));
    ASSERT_TRUE(manager.loadPackage("more.pkg"));
    EXPECT_EQ(manager.findPackagePath("a.png"), "more.pkg/a.png");
    EXPECT_EQ(manager.findPackagePath("only-ui.txt"), "ui.pkg/only-ui.txt");
    EXPECT_EQ(manager.findPackagePath("nowhere.png"), "");
    EXPECT_EQ(read(manager, "more.pkg/a.png"), "from more");
    EXPECT_EQ(read(manager, "ui.pkg/a.png"), "from ui");
    EXPECT_EQ(read(manager, "ui.pkg/missing"), "(none)");
    EXPECT_EQ(read(manager, "other.pkg/a.png"), "(none)");
    EXPECT_EQ(read(manager, "ui.pkg"), "(none)");
}

TEST_F(PackagerManagerTest, PlainNamesAreAlsoLookedForUnderPersonEffect) {
    writePackage("ui.pkg", {{"PersonEffect/res/x.png", "deep"}, {"PersonEffect/y.png", "shallow"},
                            {"PersonEffect/res/y.png", "deeper"}, {"z.png", "top"}, {"PersonEffect/z.png", "no"}});
    PackagerManager manager;
    ASSERT_TRUE(manager.loadPackage("ui.pkg"));
    EXPECT_EQ(manager.findPackagePath("x.png"), "ui.pkg/PersonEffect/res/x.png");
    EXPECT_EQ(manager.findPackagePath("y.png"), "ui.pkg/PersonEffect/y.png");
    EXPECT_EQ(manager.findPackagePath("z.png"), "ui.pkg/z.png");
}

TEST_F(PackagerManagerTest, TheEngineReadsPackageEntriesThroughTheManager) {
    writePackage("ui.pkg", {{"PersonEffect/res/x.png", "entry bytes"}});
    PackagerManager manager;
    ASSERT_TRUE(manager.loadPackage("ui.pkg"));
    EXPECT_EQ(files()->fullPathForFilename("x.png"), "ui.pkg/PersonEffect/res/x.png");
    EXPECT_EQ(files()->getStringFromFile("x.png"), "entry bytes");
    EXPECT_EQ(files()->getStringFromFile("ui.pkg/PersonEffect/res/x.png"), "entry bytes");
    EXPECT_TRUE(files()->isPackageFilePath("ui.pkg/x.png"));
}

TEST_F(PackagerManagerTest, LoadingANameAgainReplacesTheEarlierLoad) {
    writePackage("ui.pkg", {{"a.png", "first"}});
    PackagerManager manager;
    ASSERT_TRUE(manager.loadPackage("ui.pkg"));
    writePackage("ui.pkg", {{"a.png", "second"}});
    ASSERT_TRUE(manager.loadPackage("ui.pkg"));
    EXPECT_EQ(read(manager, "ui.pkg/a.png"), "second");

    std::ofstream(scratchPath() + "ui.pkg", std::ios::binary) << "not a package";
    EXPECT_FALSE(manager.loadPackage("ui.pkg"));
    EXPECT_EQ(manager.findPackagePath("a.png"), "");
    EXPECT_EQ(read(manager, "ui.pkg/a.png"), "(none)");
    EXPECT_FALSE(manager.loadPackage("absent.pkg"));
    EXPECT_FALSE(manager.loadPackage(nullptr));
}

TEST_F(PackagerManagerTest, UnloadingPurgesTheFileCacheOnlyWhenAPackageWent) {
    writePackage("ui.pkg", {{"a.png", "A"}});
    PackagerManager manager;
    ASSERT_TRUE(manager.loadPackage("ui.pkg"));
    const std::string plain = scratchPath() + "plain.txt";
    // A cached hit outlives its file until the cache is purged.
    auto cacheAHitAndRemoveIt = [&] {
        std::ofstream(plain) << "x";
        ASSERT_EQ(files()->fullPathForFilename("plain.txt"), plain);
        fs::remove(plain);
    };
    cacheAHitAndRemoveIt();
    EXPECT_FALSE(manager.unloadPackage("other.pkg"));
    EXPECT_EQ(files()->fullPathForFilename("plain.txt"), plain) << "nothing unloaded, nothing purged";
    EXPECT_TRUE(manager.unloadPackage("ui.pkg"));
    EXPECT_EQ(files()->fullPathForFilename("plain.txt"), "");
    EXPECT_FALSE(manager.unloadPackage("ui.pkg"));

    cacheAHitAndRemoveIt();
    manager.unloadAllPackage();
    EXPECT_EQ(files()->fullPathForFilename("plain.txt"), "") << "unloading all purges even with no package";
}

TEST_F(PackagerManagerTest, TheListChangesWhileAnotherThreadReadsPackages) {
    writePackage("ui.pkg", {{"a.png", std::string(4096, 'u')}});
    writePackage("more.pkg", {{"b.png", std::string(4096, 'm')}});
    PackagerManager manager;
    ASSERT_TRUE(manager.loadPackage("ui.pkg"));
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!stop) {
            std::string got = read(manager, "ui.pkg/a.png");
            if (got != "(none)" && got != std::string(4096, 'u')) {
                ++wrong;
            }
            std::string path = manager.findPackagePath("b.png");
            if (!path.empty() && path != "more.pkg/b.png") {
                ++wrong;
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        manager.loadPackage(i % 2 ? "ui.pkg" : "more.pkg");
        manager.unloadPackage("ui.pkg");
        if (i % 7 == 0) {
            manager.unloadAllPackage();
        }
    }
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(PackagerManagerTest, TheAutoScaleLevelReachesTheCachesReader) {
    PackagerManager manager;
    manager.setTextureAutoScaleLevel(2);
    EXPECT_EQ(manager.getTextureReader()->getAutoScaleLevel(), 2);
    PackageTexture t;
    t.width = 4;
    t.height = 4;
    t.type = kTextureTypeRGBA4444;
    t.level = 2;
    t.pixels.assign(32, '\x11');
    std::string bytes = encodePackageTexture(t);
    Texture2D* texture = cache()->getPkgReader()->readTexture(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                             static_cast<int32_t>(bytes.size()));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    texture->release();
}

// Unpacking zip archives into the writable path.
class UnpackZipTest : public PackagerManagerTest {
protected:
    bool unpack(const std::vector<test::ZipEntry>& entries) {
        const std::string archive = scratchPath() + "update.zip";
        EXPECT_TRUE(test::writeZip(archive, entries));
        return manager().unpackZipFile("update.zip");
    }

    PackagerManager& manager() {
        if (!_manager) {
            _manager.reset(new PackagerManager());
        }
        return *_manager;
    }

    void TearDown() override {
        _manager.reset();
        PackagerManagerTest::TearDown();
    }

    std::string inWritable(const std::string& relative) const { return test::readWholeFile(writable.path() + relative); }

private:
    std::unique_ptr<PackagerManager> _manager;
};

TEST_F(UnpackZipTest, DirectoriesAndFilesArriveInTheWritablePath) {
    ASSERT_TRUE(unpack({{"res/", ""}, {"res/a.txt", "alpha"}, {"top.txt", std::string(20000, 'z')},
                        {"res/empty.txt", ""}}));
    EXPECT_EQ(inWritable("res/a.txt"), "alpha");
    EXPECT_EQ(inWritable("top.txt"), std::string(20000, 'z'));
    EXPECT_TRUE(fs::is_regular_file(writable.path() + "res/empty.txt"));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(UnpackZipTest, AFileInAFolderWithoutItsOwnEntryFails) {
    EXPECT_FALSE(unpack({{"top.txt", "kept"}, {"a/d.txt", "beside"}}));
    EXPECT_TRUE(logs.contains("can not open destination file " + writable.path() + "a/d.txt"));
    EXPECT_EQ(inWritable("top.txt"), "kept");
}

TEST_F(UnpackZipTest, AnEmptyArchiveUnpacks) { EXPECT_TRUE(unpack({})); }

TEST_F(UnpackZipTest, ExistingFilesAreOverwritten) {
    writable.write("a.txt", "old and longer");
    ASSERT_TRUE(unpack({{"a.txt", "new"}}));
    EXPECT_EQ(inWritable("a.txt"), "new");
}

TEST_F(UnpackZipTest, AWritablePathWithoutASlashStillHoldsTheFiles) {
    files()->setWritablePath(writable.path().substr(0, writable.path().size() - 1));
    ASSERT_TRUE(unpack({{"a.txt", "inside"}}));
    EXPECT_EQ(inWritable("a.txt"), "inside");
}

TEST_F(UnpackZipTest, AMissingArchiveIsReported) {
    EXPECT_FALSE(manager().unpackZipFile("absent.zip"));
    EXPECT_TRUE(logs.contains("can not open downloaded zip file "));
    std::ofstream(scratchPath() + "junk.zip") << "no zip at all";
    EXPECT_FALSE(manager().unpackZipFile("junk.zip"));
    EXPECT_TRUE(logs.contains("can not open downloaded zip file " + scratchPath() + "junk.zip"));
}

struct EscapeCase {
    const char* label;
    std::string name;
    const char* logged;
};

TEST_F(UnpackZipTest, EntriesThatWouldLeaveTheWritablePathFailTheUnpacking) {
    test::TempDir outside;
    fs::create_symlink(outside.path(), writable.path() + "link");
    const std::string absolute = outside.path() + "absolute.txt";
    const EscapeCase cases[] = {
        {"absolute", absolute, "would leave the writable path"},
        {"parent", "../escaped.txt", "would leave the writable path"},
        {"parent inside", "sub/../../escaped.txt", "would leave the writable path"},
        {"parent directory", "../escaped/", "would leave the writable path"},
        {"through a link", "link/linked.txt", "a link leads it out of the writable path"},
        {"a directory through a link", "link/made/", "a link leads it out of the writable path"},
        {"too long", std::string(600, 'n'), "its name of 600 bytes is longer than 511"},
    };
    for (const EscapeCase& c : cases) {
        logs.clear();
        EXPECT_FALSE(unpack({{"before.txt", "kept"}, {c.name, "escaped"}, {"after.txt", "never"}})) << c.label;
        EXPECT_TRUE(logs.contains(c.logged)) << c.label;
        EXPECT_EQ(inWritable("before.txt"), "kept") << c.label;
        EXPECT_FALSE(fs::exists(writable.path() + "after.txt")) << c.label;
        fs::remove(writable.path() + "before.txt");
    }
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_FALSE(fs::exists(fs::path(writable.path()).parent_path().parent_path() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(fs::path(writable.path()).parent_path().parent_path() / "escaped"));
}

TEST_F(UnpackZipTest, ANameOfExactlyTheBufferLessOneFits) {
    std::string name(PackagerManager::kZipNameBufferSize - 1 - 4, 'f');
    // Most file systems hold no 507-byte file name: spread it over folders.
    for (size_t i = 100; i < name.size(); i += 101) {
        name[i] = '/';
    }
    name += ".txt";
    std::vector<test::ZipEntry> entries;
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        entries.push_back({name.substr(0, slash + 1), ""});
    }
    entries.push_back({name, "fits"});
    ASSERT_TRUE(unpack(entries));
    EXPECT_EQ(inWritable(name), "fits");
}

TEST_F(UnpackZipTest, AFileThatCannotBeCreatedIsReported) {
    writable.write("taken/inner.txt", "a folder is in the way");
    EXPECT_FALSE(unpack({{"taken", "a file where a folder is"}}));
    EXPECT_TRUE(logs.contains("can not open destination file " + writable.path() + "taken"));
}

TEST_F(UnpackZipTest, DamagedEntryDataIsReported) {
    const std::string archive = scratchPath() + "damaged.zip";
    ASSERT_TRUE(test::writeZip(archive, {{"data.bin", std::string(5000, 'd')}}));
    std::string bytes = test::readWholeFile(archive);
    // The data begins after the local header (30 bytes), the name and the extra field.
    size_t nameLength = uint8_t(bytes[26]) | uint8_t(bytes[27]) << 8;
    size_t extraLength = uint8_t(bytes[28]) | uint8_t(bytes[29]) << 8;
    bytes[30 + nameLength + extraLength] = '\xFF';  // a deflate block of the reserved type
    std::ofstream(archive, std::ios::binary) << bytes;
    EXPECT_FALSE(manager().unpackZipFile("damaged.zip"));
    EXPECT_TRUE(logs.contains("can not read zip file data.bin, error code is -3"));
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

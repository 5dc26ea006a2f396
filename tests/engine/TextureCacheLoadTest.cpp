#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Data.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Texture2DPkgReader.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/NetworkFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

class TextureCacheLoadTest : public ::testing::Test {
protected:
    void SetUp() override { cache = new TextureCache(); }
    void TearDown() override {
        cache->release();
        Director::destroyInstance();
    }

    TempDir dir;
    TextureCache* cache = nullptr;
    LogCapture logs;
};

TEST_F(TextureCacheLoadTest, AddImageLoadsOnceUnderTheFullPath) {
    std::string path = writeSolidPng(dir, "a.png", 3, 2, 255, 0, 0, 255);
    Texture2D* texture = cache->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getReferenceCount(), 1u) << "the cache holds the one reference";
    EXPECT_EQ(cache->addImage(path), texture);
    EXPECT_EQ(cache->getTextureForKey(path), texture);
    EXPECT_EQ(cache->getTextureFilePath(texture), path);
    EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");
}

TEST_F(TextureCacheLoadTest, KeysAreFoundByTheirFileNameThroughTheSearchPaths) {
    std::string path = writeSolidPng(dir, "sub/b.png", 1, 1, 0, 0, 0, 255);
    FileUtils::getInstance()->addSearchPath(dir.path(), true);
    Texture2D* texture = cache->addImage("sub/b.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->getTextureForKey("sub/b.png"), texture);
    EXPECT_EQ(cache->getTextureFilePath(texture), path);
    cache->removeTextureForKey("sub/b.png");
    EXPECT_EQ(cache->getTextureForKey(path), nullptr);
    logs.clear();
    EXPECT_EQ(cache->getTextureForKey("sub/none.png"), nullptr);
    EXPECT_TRUE(logs.lines().empty()) << "a key that is no file is an ordinary miss";
    FileUtils::getInstance()->setSearchPaths({});
}

TEST_F(TextureCacheLoadTest, MissingAndBrokenFilesGiveNullAndALine) {
    EXPECT_EQ(cache->addImage(dir.path() + "none.png"), nullptr);
    EXPECT_TRUE(logs.contains("TextureCache: no image file"));
    std::string broken = dir.write("broken.png", "\x89PNG\r\n\x1a\n garbage");
    EXPECT_EQ(cache->addImage(broken), nullptr);
    EXPECT_TRUE(logs.contains("makes no texture"));
    EXPECT_EQ(cache->getTextureForKey(broken), nullptr);
}

TEST_F(TextureCacheLoadTest, AnImageUnderAKeyIsKeptUntilRemoved) {
    std::vector<unsigned char> pixels(4 * 4, 9);
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 2, 2, 8));
    Texture2D* texture = cache->addImage(image, "mine");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->addImage(image, "mine"), texture);
    EXPECT_EQ(cache->addImage(nullptr, "other"), nullptr);
    image->release();
    texture->retain();
    cache->removeTexture(texture);
    EXPECT_EQ(cache->getTextureForKey("mine"), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
}

TEST_F(TextureCacheLoadTest, RemoveUnusedKeepsWhatOthersHold) {
    Texture2D* kept = cache->addImage(writeSolidPng(dir, "kept.png", 1, 1, 1, 1, 1, 255));
    Texture2D* dropped = cache->addImage(writeSolidPng(dir, "dropped.png", 1, 1, 1, 1, 1, 255));
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    kept->retain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(dir.path() + "kept.png"), kept);
    EXPECT_EQ(cache->getTextureForKey(dir.path() + "dropped.png"), nullptr);
    kept->release();
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureForKey(dir.path() + "kept.png"), nullptr);
}

TEST_F(TextureCacheLoadTest, CachedTextureInfoListsEveryTextureAndTheirTotal) {
    cache->addImage(writeSolidPng(dir, "big.png", 64, 32, 1, 1, 1, 255));
    std::string info = cache->getCachedTextureInfo();
    EXPECT_NE(info.find("big.png\" rc=1"), std::string::npos) << info;
    EXPECT_NE(info.find("64 x 32 @ 32 bpp => 8 KB"), std::string::npos) << info;
    EXPECT_NE(info.find("TextureCache: 1 textures, for 8 KB"), std::string::npos) << info;
}

TEST_F(TextureCacheLoadTest, ReloadAndRenameTakeTheNewPixels) {
    std::string path = writeSolidPng(dir, "r.png", 2, 2, 1, 1, 1, 255);
    EXPECT_TRUE(cache->reloadTexture(path)) << "an uncached file is loaded";
    Texture2D* texture = cache->getTextureForKey(path);
    ASSERT_NE(texture, nullptr);
    writeSolidPng(dir, "r.png", 4, 2, 1, 1, 1, 255);
    EXPECT_TRUE(cache->reloadTexture(path));
    EXPECT_EQ(cache->getTextureForKey(path), texture);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_FALSE(cache->reloadTexture(dir.path() + "gone.png"));

    std::string other = writeSolidPng(dir, "s.png", 8, 8, 1, 1, 1, 255);
    cache->renameTextureWithKey(path, other);
    EXPECT_EQ(cache->getTextureForKey(path), nullptr);
    EXPECT_EQ(cache->getTextureForKey(other), texture);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    cache->renameTextureWithKey(other, dir.path() + "gone.png");
    EXPECT_EQ(cache->getTextureForKey(other), texture) << "a new key without an image keeps the old";
}

TEST_F(TextureCacheLoadTest, AsyncLoadsAnswerOnTheMainThreadAfterAFrame) {
    std::string path = writeSolidPng(dir, "async.png", 5, 5, 0, 255, 0, 255);
    std::vector<Texture2D*> answers;
    cache->addImageAsync(path, [&](Texture2D* texture) { answers.push_back(texture); });
    cache->addImageAsync(path, [&](Texture2D* texture) { answers.push_back(texture); });
    EXPECT_TRUE(answers.empty()) << "nothing is answered before a frame";
    ASSERT_TRUE(stepFramesUntil([&] { return answers.size() == 2; }));
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0], answers[1]) << "two loads of one file share its texture";
    EXPECT_EQ(cache->getTextureForKey(path), answers[0]);
    EXPECT_EQ(answers[0]->getPixelsWide(), 5);

    // cached now: answered at once
    Texture2D* again = nullptr;
    cache->addImageAsync(path, [&](Texture2D* texture) { again = texture; });
    EXPECT_EQ(again, answers[0]);
}

TEST_F(TextureCacheLoadTest, AsyncLoadsOfMissingOrBrokenFilesAnswerNull) {
    bool called = false;
    Texture2D* answer = reinterpret_cast<Texture2D*>(1);
    cache->addImageAsync(dir.path() + "none.png", [&](Texture2D* texture) {
        called = true;
        answer = texture;
    });
    EXPECT_TRUE(called) << "a missing file is answered at once";
    EXPECT_EQ(answer, nullptr);

    called = false;
    answer = reinterpret_cast<Texture2D*>(1);
    std::string broken = dir.write("broken.png", "not an image");
    cache->addImageAsync(broken, [&](Texture2D* texture) {
        called = true;
        answer = texture;
    });
    ASSERT_TRUE(stepFramesUntil([&] { return called; }));
    EXPECT_EQ(answer, nullptr);
    EXPECT_TRUE(logs.contains("makes no texture"));
}

TEST_F(TextureCacheLoadTest, UnboundLoadsStillCacheTheirTexture) {
    std::string a = writeSolidPng(dir, "ua.png", 2, 2, 0, 0, 0, 255);
    std::string b = writeSolidPng(dir, "ub.png", 2, 2, 0, 0, 0, 255);
    int calls = 0;
    cache->addImageAsync(a, [&](Texture2D*) { ++calls; }, "key-a");
    cache->addImageAsync(b, [&](Texture2D*) { ++calls; });
    cache->unbindImageAsync("key-a");
    ASSERT_TRUE(stepFramesUntil([&] { return calls == 1; }));
    EXPECT_TRUE(stepFramesUntil([&] { return cache->getTextureForKey(a) != nullptr; }));

    std::string c = writeSolidPng(dir, "uc.png", 2, 2, 0, 0, 0, 255);
    cache->addImageAsync(c, [&](Texture2D*) { ++calls; });
    cache->unbindAllImageAsync();
    EXPECT_TRUE(stepFramesUntil([&] { return cache->getTextureForKey(c) != nullptr; }));
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheLoadTest, AnAnswerAfterTheCacheIsGoneIsDropped) {
    std::string path = writeSolidPng(dir, "late.png", 2, 2, 0, 0, 0, 255);
    bool called = false;
    cache->addImageAsync(path, [&](Texture2D*) { called = true; });
    cache->release();
    cache = new TextureCache();
    for (int i = 0; i < 5; ++i) {
        Director::getInstance()->stepFrame(0.0f);
    }
    EXPECT_FALSE(called);
}

TEST_F(TextureCacheLoadTest, WaitForQuitStopsTheWorkerAndLaterLoadsStartItAgain) {
    cache->waitForQuit();
    std::string path = writeSolidPng(dir, "q.png", 2, 2, 0, 0, 0, 255);
    Texture2D* answer = nullptr;
    cache->addImageAsync(path, [&](Texture2D* texture) { answer = texture; });
    ASSERT_TRUE(stepFramesUntil([&] { return answer != nullptr; }));
    cache->waitForQuit();
    cache->waitForQuit();
}

TEST_F(TextureCacheLoadTest, AnswersComeThroughTheDirectorsCurrentScheduler) {
    std::string first = writeSolidPng(dir, "first.png", 1, 1, 0, 0, 0, 255);
    std::string second = writeSolidPng(dir, "second.png", 1, 1, 0, 0, 0, 255);
    int answers = 0;
    cache->addImageAsync(first, [&](Texture2D*) { ++answers; });
    ASSERT_TRUE(stepFramesUntil([&] { return answers == 1; }));
    auto* scheduler = new Scheduler();
    Director::getInstance()->setScheduler(scheduler);
    scheduler->release();
    cache->addImageAsync(second, [&](Texture2D*) { ++answers; });
    EXPECT_TRUE(stepFramesUntil([&] { return answers == 2; }));
}

// Makes a 1 x 1 texture of any bytes, and counts its calls.
class CountingReader : public Texture2DPkgReader {
public:
    Texture2D* readTexture(const uint8_t* data, int32_t length) override {
        ++calls;
        lastLength = length;
        auto* texture = new Texture2D();
        texture->initWithCustomData(0, 1, 1, false, Size(1, 1), PixelFormat::RGBA8888);
        (void)data;
        return texture;
    }
    int calls = 0;
    int32_t lastLength = 0;
};

// Entries "ui.pkg/NAME" hold the bytes "tex:NAME".
class OnePackage : public FilePackager {
public:
    bool isPackagePath(const std::string& path) override { return path.rfind("ui.pkg/", 0) == 0; }
    std::string findPackagePath(const std::string&) override { return ""; }
    bool readPackageData(const std::string& packagePath, ResizableBuffer* buffer) override {
        std::string bytes = "tex:" + packagePath.substr(7);
        buffer->resize(bytes.size());
        std::memcpy(buffer->buffer(), bytes.data(), bytes.size());
        return true;
    }
};

class PackageTextureCacheTest : public TextureCacheLoadTest {
protected:
    void SetUp() override {
        TextureCacheLoadTest::SetUp();
        FileUtils::getInstance()->setNormalPackager(&packager);
        cache->setPkgReader(&reader);
    }
    void TearDown() override {
        cache->setPkgReader(nullptr);
        FileUtils::getInstance()->setNormalPackager(nullptr);
        TextureCacheLoadTest::TearDown();
    }
    OnePackage packager;
    CountingReader reader;
};

TEST_F(PackageTextureCacheTest, PackagePathsAreReadByThePackageReader) {
    Texture2D* texture = cache->addImage("ui.pkg/a.tex");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(reader.calls, 1);
    EXPECT_EQ(reader.lastLength, 9);
    EXPECT_EQ(cache->addImage("ui.pkg/a.tex"), texture);
    EXPECT_EQ(reader.calls, 1);
}

TEST_F(PackageTextureCacheTest, AsyncPackageTexturesAreMadeOnTheMainThread) {
    Texture2D* answer = nullptr;
    cache->addImageAsync("ui.pkg/b.tex", [&](Texture2D* texture) { answer = texture; });
    ASSERT_TRUE(stepFramesUntil([&] { return answer != nullptr; }));
    EXPECT_EQ(reader.calls, 1);
    EXPECT_EQ(cache->getTextureForKey("ui.pkg/b.tex"), answer);
}

TEST_F(PackageTextureCacheTest, WithoutAReaderAPackagePathMakesNoTexture) {
    cache->setPkgReader(nullptr);
    EXPECT_EQ(cache->addImage("ui.pkg/c.tex"), nullptr);
    EXPECT_TRUE(logs.contains("TextureCache: no package texture reader is installed"));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

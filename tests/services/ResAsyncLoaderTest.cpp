#include "services/ResAsyncLoader.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "services/PackageFormat.h"
#include "services/PackageTextureReader.h"
#include "services/PackagerManager.h"
#include "tests/services/ServiceScriptFixture.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/NetworkFixtures.h"
#include "tools/packwriter/PackageTextureWriter.h"
#include "tools/packwriter/PackageWriter.h"

namespace duroz2d {
namespace brinmar {
namespace {

// Package entries under "gate.pkg/" whose reads wait while the gate is
// closed, so that a test knows which task the worker holds.
class GatedPackager final : public FilePackager {
public:
    void put(const std::string& path, const std::string& bytes) {
        std::lock_guard<std::mutex> lock(_mutex);
        _entries[path] = bytes;
    }

    bool isPackagePath(const std::string& path) override { return path.rfind("gate.pkg/", 0) == 0; }
    std::string findPackagePath(const std::string&) override { return ""; }
    bool readPackageData(const std::string& path, ResizableBuffer* buffer) override {
        std::unique_lock<std::mutex> lock(_mutex);
        ++_reads[path];
        ++_readsStarted;
        _changed.notify_all();
        _changed.wait(lock, [this] { return _open; });
        auto found = _entries.find(path);
        if (found == _entries.end()) {
            return false;
        }
        buffer->resize(found->second.size());
        std::memcpy(buffer->buffer(), found->second.data(), found->second.size());
        return true;
    }

    void close() {
        std::lock_guard<std::mutex> lock(_mutex);
        _open = false;
    }
    void open() {
        std::lock_guard<std::mutex> lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    // Until the worker is inside its count-th read.
    void waitForReads(int count) {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [&] { return _readsStarted >= count; });
    }
    int reads(const std::string& path) {
        std::lock_guard<std::mutex> lock(_mutex);
        return _reads[path];
    }

private:
    std::map<std::string, std::string> _entries;  // written before any read
    std::mutex _mutex;
    std::condition_variable _changed;
    std::map<std::string, int> _reads;
    int _readsStarted = 0;
    bool _open = true;
};

struct Answer {
    bool success;
    std::string name;
    bool operator==(const Answer& other) const { return success == other.success && name == other.name; }
};

std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << "(" << (answer.success ? "true" : "false") << ", \"" << answer.name << "\")";
}

// The real loader, with the director's frames as the main-thread tick and
// the real script engine behind its script callbacks. Files lie in a fresh
// folder that is the only search path.
class ResAsyncLoaderTest : public test::ServiceScriptFixture {
protected:
    void SetUp() override {
        test::ServiceScriptFixture::SetUp();
        _previousSearchPaths = files()->getSearchPaths();
        files()->setSearchPaths({dir.path()});
        ResAsyncLoader::destroyInstance();
        loader = ResAsyncLoader::getInstance();
    }

    void TearDown() override {
        EXPECT_TRUE(stepUntilIdle());
        ResAsyncLoader::destroyInstance();
        for (Node* node : _targets) {
            node->release();
        }
        textureCache()->setPkgReader(nullptr);
        files()->setNormalPackager(nullptr);
        files()->setSearchPaths(_previousSearchPaths);
        SpriteFrameCache::destroyInstance();
        Director::destroyInstance();
        test::ServiceScriptFixture::TearDown();
    }

    static FileUtils* files() { return FileUtils::getInstance(); }
    static TextureCache* textureCache() { return Director::getInstance()->getTextureCache(); }

    // A node that the test holds until its end.
    Node* target() {
        Node* node = Node::create();
        node->retain();
        _targets.push_back(node);
        return node;
    }

    ResAsyncLoader::NativeCallback recordInto(std::vector<Answer>* answers) {
        return [answers](bool success, const std::string& name) { answers->push_back({success, name}); };
    }

    bool stepUntilIdle() {
        return test::stepFramesUntil([this] { return loader->getPendingCount() == 0; });
    }

    bool callbackScheduled() const {
        return Director::getInstance()->getScheduler()->isScheduled("ResAsyncLoader::loadCallback", loader);
    }

    // The script callbacks' answers as "id,success,name", and the ids of the
    // callbacks let go of, in the order they came.
    std::string scriptAnswers() {
        return eval("(function() local out = {} for i, c in ipairs(calls) do if c[1] ~= 'released' then "
                    "out[#out + 1] = table.concat({tostring(c[1]), tostring(c[2]), tostring(c[3])}, ',') end end "
                    "return table.concat(out, ';') end)()");
    }
    std::string releasedCallbacks() {
        return eval("(function() local out = {} for i, c in ipairs(calls) do if c[1] == 'released' then "
                    "out[#out + 1] = tostring(c[2]) end end return table.concat(out, ',') end)()");
    }

    // Package textures through the gate, made by the package texture reader.
    void installGate() {
        files()->setNormalPackager(&gate);
        textureCache()->setPkgReader(&reader);
    }
    static std::string packageTexture(uint16_t width, uint16_t height) {
        PackageTexture texture;
        texture.width = width;
        texture.height = height;
        texture.type = kTextureTypeRGBA8888;
        texture.pixels.assign(size_t(width) * height * 4, '\x40');
        return encodePackageTexture(texture);
    }

    // The worker sits inside the read of `held` until the gate opens; the
    // answer of that task goes to `answers`.
    void holdTheWorker(const std::string& held, std::vector<Answer>* answers) {
        installGate();
        gate.put(held, packageTexture(1, 1));
        gate.close();
        loader->addTask(target(), nullptr, held.c_str(), recordInto(answers));
        gate.waitForReads(1);
    }

    static ValueMap oneFrame() {
        ValueMap frame;
        frame["frame"] = Value("{{0,0},{8,8}}");
        ValueMap frames;
        frames["leg.png"] = Value(frame);
        return frames;
    }

    test::TempDir dir;
    ResAsyncLoader* loader = nullptr;
    GatedPackager gate;
    PackageTextureReader reader;

private:
    std::vector<std::string> _previousSearchPaths;
    std::vector<Node*> _targets;
};

TEST_F(ResAsyncLoaderTest, TasksOfOneImageShareOneReadAndAreAnsweredInTheOrderAdded) {
    installGate();
    gate.put("gate.pkg/a.tex", packageTexture(4, 2));
    gate.close();
    loader->addLuaTask(target(), "", "gate.pkg/a.tex", makeCallback(1));
    loader->addLuaTask(target(), "", "gate.pkg/a.tex", makeCallback(2));
    EXPECT_EQ(loader->getPendingCount(), 2u);
    EXPECT_TRUE(callbackScheduled());
    gate.open();
    ASSERT_TRUE(stepUntilIdle());

    EXPECT_EQ(scriptAnswers(), "1,true,gate.pkg/a.tex;2,true,gate.pkg/a.tex");
    EXPECT_EQ(gate.reads("gate.pkg/a.tex"), 1);
    Texture2D* texture = textureCache()->getTextureForKey("gate.pkg/a.tex");
    ASSERT_NE(texture, nullptr) << "made by the package texture reader on the main thread";
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_FALSE(callbackScheduled()) << "nothing pending, no callback";
}

TEST_F(ResAsyncLoaderTest, AnImageIsDecodedOnTheWorkerAndCachedUnderItsFullPath) {
    const std::string path = test::writeSolidPng(dir, "b.png", 3, 5, 1, 2, 3, 255);
    std::vector<Answer> answers;
    Node* node = target();
    drain();
    loader->addTask(node, nullptr, "b.png", recordInto(&answers));
    EXPECT_EQ(node->getReferenceCount(), 2u) << "the task holds its target";
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{true, path}}));
    Texture2D* texture = textureCache()->getTextureForKey(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 5);
    drain();
    EXPECT_EQ(node->getReferenceCount(), 1u) << "and lets go of it once answered";

    answers.clear();
    loader->addTask(node, nullptr, "b.png", recordInto(&answers));
    EXPECT_EQ(answers, (std::vector<Answer>{{true, "b.png"}})) << "a cached texture is answered at once";
    EXPECT_EQ(loader->getPendingCount(), 0u);
}

TEST_F(ResAsyncLoaderTest, ASheetLoadsItsFramesAndTextureAndIsThenAnsweredAtOnce) {
    const std::string png = test::writeSolidPng(dir, "legs.png", 16, 16, 1, 1, 1, 255);
    test::writePlist(dir, "legs.plist", test::spriteSheet(oneFrame(), 2, "legs.png"));
    loader->addLuaTask(target(), "legs.plist", "", makeCallback(7));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(scriptAnswers(), "7,true,legs.plist");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("legs.plist"));
    ASSERT_NE(frames->getSpriteFrameByName("leg.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("leg.png")->getTexture(), textureCache()->getTextureForKey(png));

    loader->addLuaTask(target(), "legs.plist", "", makeCallback(8));
    EXPECT_EQ(scriptAnswers(), "7,true,legs.plist;8,true,legs.plist") << "inside the call";
    EXPECT_EQ(loader->getPendingCount(), 0u);
    EXPECT_FALSE(callbackScheduled());
}

struct SheetCase {
    const char* label;
    const char* plist;
    const char* textureFileName;
    const char* png;
};

TEST_F(ResAsyncLoaderTest, ASheetWithoutATextureNameLoadsThePngBesideIt) {
    const SheetCase cases[] = {
        {"no metadata name", "plain.plist", "", "plain.png"},
        {"a name relative to the plist", "named.plist", "pics/n.png", "pics/n.png"},
        {"no extension", "bare", "", "bare.png"},
        {"a dot only in a folder", "a.b/sheet", "", "a.b/sheet.png"},
    };
    for (const SheetCase& c : cases) {
        const std::string png = test::writeSolidPng(dir, c.png, 8, 8, 1, 1, 1, 255);
        test::writePlist(dir, c.plist, test::spriteSheet(oneFrame(), 2, c.textureFileName));
        std::vector<Answer> answers;
        loader->addTask(target(), c.plist, nullptr, recordInto(&answers));
        ASSERT_TRUE(stepUntilIdle()) << c.label;
        EXPECT_EQ(answers, (std::vector<Answer>{{true, c.plist}})) << c.label;
        EXPECT_NE(textureCache()->getTextureForKey(png), nullptr) << c.label;
        SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
}

TEST_F(ResAsyncLoaderTest, AnImageTaskWaitingForASheetsTextureIsAnsweredWithTheSheet) {
    const std::string png = test::writeSolidPng(dir, "legs.png", 16, 16, 1, 1, 1, 255);
    test::writePlist(dir, "legs.plist", test::spriteSheet(oneFrame(), 2));
    std::vector<Answer> answers;
    loader->addTask(target(), "legs.plist", nullptr, recordInto(&answers));
    loader->addTask(target(), nullptr, "legs.png", recordInto(&answers));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{true, "legs.plist"}, {true, png}}));
}

TEST_F(ResAsyncLoaderTest, WhatThereIsNothingToLoadForIsAnsweredInsideTheCall) {
    std::vector<Answer> answers;
    Node* node = target();
    loader->addLuaTask(node, "", "", makeCallback(1));
    loader->addLuaTask(node, "nowhere.plist", "", makeCallback(2));
    loader->addTask(node, "nowhere.plist", nullptr, recordInto(&answers));
    loader->addTask(node, nullptr, "nowhere.png", recordInto(&answers));
    loader->addTask(node, nullptr, nullptr, recordInto(&answers));
    EXPECT_EQ(scriptAnswers(), "1,false,;2,false,") << "from scripts an unresolved plist reports its full path";
    EXPECT_EQ(answers, (std::vector<Answer>{{false, "nowhere.plist"}, {false, "nowhere.png"}, {true, ""}}));
    EXPECT_EQ(loader->getPendingCount(), 0u);
    EXPECT_FALSE(callbackScheduled());
}

TEST_F(ResAsyncLoaderTest, ATaskWithoutATargetIsRefusedWithFailure) {
    const std::string path = test::writeSolidPng(dir, "c.png", 1, 1, 1, 1, 1, 255);
    std::vector<Answer> answers;
    loader->addTask(nullptr, nullptr, "c.png", recordInto(&answers));
    EXPECT_EQ(answers, (std::vector<Answer>{{false, path}}));
    EXPECT_EQ(loader->getPendingCount(), 0u);
    EXPECT_TRUE(logs.contains("ResAsyncLoader: \"" + path + "\" is not loaded: no target"));
    loader->removeTask(nullptr);
}

TEST_F(ResAsyncLoaderTest, FilesThatMakeNoTextureAnswerEveryWaitingTaskWithFailure) {
    const std::string empty = dir.write("empty.png", "");
    const std::string broken = dir.write("broken.png", "\x89PNG\r\n\x1a\n not really");
    std::vector<Answer> answers;
    loader->addTask(target(), nullptr, "empty.png", recordInto(&answers));
    loader->addTask(target(), nullptr, "empty.png", recordInto(&answers));
    loader->addTask(target(), nullptr, "broken.png", recordInto(&answers));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{false, empty}, {false, empty}, {false, broken}}));
    EXPECT_EQ(logs.count("empty textureFile!:" + empty), 1u);
    EXPECT_EQ(textureCache()->getTextureForKey(broken), nullptr);
}

TEST_F(ResAsyncLoaderTest, ASheetThatDoesNotReadFailsAndDoesNotCountAsLoaded) {
    test::writeSolidPng(dir, "junk.png", 8, 8, 1, 1, 1, 255);
    dir.write("junk.plist", "not a plist");
    std::vector<Answer> answers;
    loader->addTask(target(), "junk.plist", nullptr, recordInto(&answers));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{false, "junk.plist"}}));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("junk.plist"));
}

TEST_F(ResAsyncLoaderTest, ARemovedTaskThatIsStillQueuedIsNeverLoadedNorAnswered) {
    std::vector<Answer> answers;
    gate.put("gate.pkg/second.tex", packageTexture(1, 1));
    holdTheWorker("gate.pkg/first.tex", &answers);
    Node* removed = target();
    loader->addLuaTask(removed, "", "gate.pkg/second.tex", makeCallback(5));
    drain();
    loader->removeTask(removed);
    EXPECT_EQ(releasedCallbacks(), "5") << "its callback is let go at once";
    drain();
    EXPECT_EQ(removed->getReferenceCount(), 1u) << "and its target";
    gate.open();
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(gate.reads("gate.pkg/second.tex"), 0);
    EXPECT_EQ(answers, (std::vector<Answer>{{true, "gate.pkg/first.tex"}}));
    EXPECT_EQ(scriptAnswers(), "");
    EXPECT_FALSE(callbackScheduled());
}

TEST_F(ResAsyncLoaderTest, ALoadUnderWayStillServesTheOthersWhenItsOwnTaskIsRemoved) {
    installGate();
    gate.put("gate.pkg/shared.tex", packageTexture(2, 2));
    gate.close();
    std::vector<Answer> removedAnswers;
    std::vector<Answer> keptAnswers;
    Node* leaving = target();
    loader->addTask(leaving, nullptr, "gate.pkg/shared.tex", recordInto(&removedAnswers));
    gate.waitForReads(1);
    loader->addTask(target(), nullptr, "gate.pkg/shared.tex", recordInto(&keptAnswers));
    loader->removeTask(leaving);
    gate.open();
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_TRUE(removedAnswers.empty());
    EXPECT_EQ(keptAnswers, (std::vector<Answer>{{true, "gate.pkg/shared.tex"}}));
    EXPECT_EQ(gate.reads("gate.pkg/shared.tex"), 1);
    drain();
    EXPECT_EQ(leaving->getReferenceCount(), 1u);
}

TEST_F(ResAsyncLoaderTest, WhenTheFirstOfAKeyIsRemovedTheNextLoadsTheFileItself) {
    std::vector<Answer> answers;
    gate.put("gate.pkg/later.tex", packageTexture(3, 3));
    holdTheWorker("gate.pkg/hold.tex", &answers);
    Node* leaving = target();
    loader->addTask(leaving, nullptr, "gate.pkg/later.tex", recordInto(&answers));
    loader->addTask(target(), nullptr, "gate.pkg/later.tex", recordInto(&answers));
    loader->removeTask(leaving);
    gate.open();
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{true, "gate.pkg/hold.tex"}, {true, "gate.pkg/later.tex"}}));
    EXPECT_EQ(gate.reads("gate.pkg/later.tex"), 1);
}

TEST_F(ResAsyncLoaderTest, PackageTexturesLoadThroughTheMountedPackages) {
    PackageWriter writer;
    std::string error;
    ASSERT_TRUE(writer.add("hero.tex", packageTexture(6, 4), kEntryTypeStored, &error)) << error;
    ASSERT_TRUE(PackageWriter::write(writer.build("ui.pkg"), dir.path() + "ui.pkg", dir.path(), &error)) << error;
    const std::string previousWritable = files()->getWritablePath();
    files()->setWritablePath(dir.path());
    std::vector<Answer> answers;
    {
        PackagerManager manager;
        ASSERT_TRUE(manager.loadPackage("ui.pkg"));
        loader->addTask(target(), nullptr, "hero.tex", recordInto(&answers));
        ASSERT_TRUE(stepUntilIdle());
        Texture2D* texture = textureCache()->getTextureForKey("ui.pkg/hero.tex");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), 6);
        EXPECT_EQ(texture->getPixelsHigh(), 4);
        // A load still reading when the manager goes: the manager waits for it.
        textureCache()->removeAllTextures();
        loader->addTask(target(), nullptr, "ui.pkg/hero.tex", recordInto(&answers));
    }
    ASSERT_TRUE(stepUntilIdle());
    files()->setWritablePath(previousWritable);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (Answer{true, "ui.pkg/hero.tex"})) << "a plain name found in a package";
    EXPECT_EQ(answers[1].name, "ui.pkg/hero.tex");
}

TEST_F(ResAsyncLoaderTest, APackageTextureWithoutAReaderFails) {
    files()->setNormalPackager(&gate);
    gate.put("gate.pkg/orphan.tex", packageTexture(1, 1));
    std::vector<Answer> answers;
    loader->addTask(target(), nullptr, "gate.pkg/orphan.tex", recordInto(&answers));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{false, "gate.pkg/orphan.tex"}}));
    EXPECT_TRUE(logs.contains("ResAsyncLoader: no package texture reader is installed"));
    EXPECT_EQ(textureCache()->getTextureForKey("gate.pkg/orphan.tex"), nullptr);
}

TEST_F(ResAsyncLoaderTest, AnswersMayQueueFurtherTasks) {
    const std::string first = test::writeSolidPng(dir, "one.png", 1, 1, 1, 1, 1, 255);
    const std::string second = test::writeSolidPng(dir, "two.png", 1, 1, 1, 1, 1, 255);
    std::vector<Answer> answers;
    Node* node = target();
    loader->addTask(node, nullptr, "one.png", [&](bool success, const std::string& name) {
        answers.push_back({success, name});
        loader->addTask(node, nullptr, "two.png", recordInto(&answers));
    });
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{true, first}, {true, second}}));
}

TEST_F(ResAsyncLoaderTest, AnotherLoaderAfterDestroyInstanceLoadsWhileTheStoppedOneRefuses) {
    const std::string path = test::writeSolidPng(dir, "d.png", 1, 1, 1, 1, 1, 255);
    ResAsyncLoader* stopped = loader;
    stopped->retain();
    ResAsyncLoader::destroyInstance();
    loader = ResAsyncLoader::getInstance();
    EXPECT_NE(loader, stopped);

    std::vector<Answer> answers;
    stopped->addTask(target(), nullptr, "d.png", recordInto(&answers));
    EXPECT_EQ(answers, (std::vector<Answer>{{false, path}}));
    EXPECT_TRUE(logs.contains("is not loaded: the loader is stopped"));
    stopped->release();

    answers.clear();
    loader->addTask(target(), nullptr, "d.png", recordInto(&answers));
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{true, path}}));
}

// A destroyed loader lets the singleton's reference go once it is idle:
// right away with nothing pending, with its last answer otherwise.
TEST_F(ResAsyncLoaderTest, ADestroyedLoaderIsFreedOnceItIsIdle) {
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    ResAsyncLoader* idle = loader;
    idle->retain();
    ResAsyncLoader::destroyInstance();
    pool->clear();
    EXPECT_EQ(idle->getReferenceCount(), 1u) << "only the test's own reference is left";
    idle->release();

    test::writeSolidPng(dir, "f.png", 1, 1, 1, 1, 1, 255);
    ResAsyncLoader* busy = ResAsyncLoader::getInstance();
    busy->retain();
    std::vector<Answer> answers;
    busy->addTask(target(), nullptr, "f.png", recordInto(&answers));
    ResAsyncLoader::destroyInstance();
    pool->clear();
    EXPECT_EQ(busy->getReferenceCount(), 2u) << "the callback still holds the loader";
    ASSERT_TRUE(test::stepFramesUntil([busy] { return busy->getPendingCount() == 0; }));
    pool->clear();
    EXPECT_EQ(busy->getReferenceCount(), 1u);
    EXPECT_EQ(answers.size(), 1u);
    busy->release();
    loader = ResAsyncLoader::getInstance();
}

TEST_F(ResAsyncLoaderTest, TheCallbackFollowsTheDirectorsScheduler) {
    const std::string path = test::writeSolidPng(dir, "e.png", 1, 1, 1, 1, 1, 255);
    std::vector<Answer> answers;
    holdTheWorker("gate.pkg/slow.tex", &answers);
    auto* scheduler = new Scheduler();
    Director::getInstance()->setScheduler(scheduler);
    scheduler->release();
    EXPECT_FALSE(callbackScheduled()) << "still on the scheduler it was put on";
    loader->addTask(target(), nullptr, "e.png", recordInto(&answers));
    EXPECT_TRUE(callbackScheduled()) << "moved along by the next task";
    gate.open();
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(answers, (std::vector<Answer>{{true, "gate.pkg/slow.tex"}, {true, path}}));
    EXPECT_FALSE(callbackScheduled());
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

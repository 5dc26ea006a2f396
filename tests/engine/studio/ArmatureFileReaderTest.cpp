#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/studio/ArmatureDataManager.h"
#include "engine/studio/ArmatureFileReader.h"
#include "tests/support/ArmatureFixtures.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace durozstudio {
namespace {

class ArmatureFileReaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        ArmatureDataManager::destroyInstance();
        duroz2d::AsyncTaskPool::destroyInstance();
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        duroz2d::SpriteFrameCache::destroyInstance();
        duroz2d::Director::destroyInstance();
    }
    static ArmatureDataManager* manager() { return ArmatureDataManager::getInstance(); }

    // Frames until the condition holds, at most about two seconds.
    template <class Done>
    bool runFramesUntil(const Done& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            duroz2d::Director::getInstance()->stepFrame(0.0f);
        }
        return done();
    }

    duroz2d::test::TempDir dir;
};

TEST_F(ArmatureFileReaderTest, TheFileFillsTheThreeMaps) {
    const std::string path = dir.write("art/hero.json", duroz2d::test::heroArmatureJson());
    manager()->addArmatureFileInfo(path);

    ArmatureData* armature = manager()->getArmatureData("hero");
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->fileDirectory, dir.path() + "art/");
    EXPECT_EQ(armature->getBoneOrder(), (std::vector<std::string>{"body", "arm", "hat"}));
    BoneData* arm = armature->getBoneData("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parentName, "body");
    EXPECT_EQ(arm->zOrder, 1);
    ASSERT_NE(arm->getDisplayData(0), nullptr);
    EXPECT_EQ(arm->getDisplayData(0)->displayType, CS_DISPLAY_SPRITE);
    EXPECT_EQ(arm->getDisplayData(0)->displayName, "arm.png");
    EXPECT_EQ(arm->getDisplayData(1), nullptr);

    AnimationData* animation = manager()->getAnimationData("hero");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"walk", "jump", "wave"}));
    MovementData* wave = animation->getMovement("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->duration, 6);
    EXPECT_EQ(wave->durationTo, 3);
    EXPECT_FALSE(wave->loop);
    FrameData* hit = animation->getMovement("walk")->getMovementBoneData("arm")->getFrameData(1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->frameID, 5);
    EXPECT_FLOAT_EQ(hit->skewX, 90);
    EXPECT_FALSE(hit->isTween);
    EXPECT_EQ(hit->strEvent, "hit");

    TextureData* texture = manager()->getTextureData("arm");
    ASSERT_NE(texture, nullptr);
    EXPECT_FLOAT_EQ(texture->pivotX, 0.25f);
    ASSERT_NE(texture->getContourData(0), nullptr);
    EXPECT_EQ(texture->getContourData(0)->vertexList.size(), 3u);

    manager()->removeArmatureFileInfo(path);
    EXPECT_EQ(manager()->getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("hero"), nullptr);
    EXPECT_EQ(manager()->getTextureData("arm"), nullptr);
}

// Every bad file adds nothing, keeps what the manager had, and says why.
TEST_F(ArmatureFileReaderTest, ABadFileAddsNothingAndNamesTheKey) {
    manager()->addArmatureFileInfo(dir.write("hero.json", duroz2d::test::heroArmatureJson()));
    std::string deep = "{\"x\":";
    for (int i = 0; i < 70; ++i) deep += "[";
    for (int i = 0; i < 70; ++i) deep += "]";
    deep += "}";
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    const Case cases[] = {
        {"a.json", "{\"armatures\": [{\"name\": \"a\", \"bones\": {}}]}", "a.json: key \"armatures[0].bones\" is not an array"},
        {"b.json", "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"x\", \"x\": \"1\"}]}]}",
         "b.json: key \"armatures[0].bones[0].x\" is not a number"},
        {"c.json", "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"x\", \"parent\": \"y\"}]}]}",
         "c.json: key \"armatures[0].bones[0].parent\" names no bone before it"},
        {"d.json",
         "{\"armatures\": [{\"name\": \"a\", \"bones\": [{\"name\": \"x\", \"displays\": [{\"type\": 7}]}]}]}",
         "d.json: key \"armatures[0].bones[0].displays[0].type\" is not 0, 1 or 2"},
        {"e.json", "{\"animations\": [{\"name\": \"a\", \"movements\": [{\"name\": \"m\", \"loop\": 1}]}]}",
         "e.json: key \"animations[0].movements[0].loop\" is not a boolean"},
        {"f.json",
         "{\"animations\": [{\"name\": \"a\", \"movements\": [{\"bones\": [{\"frames\": [{\"index\": 4}, "
         "{\"index\": 2}]}]}]}]}",
         "f.json: key \"animations[0].movements[0].bones[0].frames[1].index\" is less than the index of the frame before"},
        {"g.json", "{\"textures\": [{\"contours\": [[{\"x\": null}]]}]}",
         "g.json: key \"textures[0].contours[0].vertex[0].x\" is not a number"},
        {"h.json", "[]", "h.json: the file is not a JSON object"},
        {"i.json", "{\"armatures\": [", "not JSON"},
        {"j.json", deep, "nested deeper than 64"},
        {"k.xml", "<skeleton/>", "only JSON armature files are read"},
        {"l.json", "", "cannot read the file"},
    };
    for (const Case& c : cases) {
        duroz2d::test::LogCapture log;
        const std::string path = dir.write(c.name, c.text);
        manager()->addArmatureFileInfo(path);
        EXPECT_TRUE(log.contains(c.line)) << c.name;
        EXPECT_EQ(manager()->getArmatureDatas().size(), 1) << c.name;
        EXPECT_EQ(manager()->getAnimationDatas().size(), 1) << c.name;
        EXPECT_EQ(manager()->getTextureDatas().size(), 1) << c.name;
    }
    EXPECT_NE(manager()->getArmatureData("hero"), nullptr);
    duroz2d::test::LogCapture log;
    manager()->addArmatureFileInfo(dir.path() + "missing.json");
    EXPECT_TRUE(log.contains("missing.json: cannot read the file"));
}

TEST_F(ArmatureFileReaderTest, SizeAndEntryBoundsHold) {
    ArmatureFile file;
    duroz2d::test::LogCapture log;
    EXPECT_FALSE(ArmatureFileReader::read("big.json", std::string(ArmatureFileReader::kMaxBytes + 1, ' '), &file));
    EXPECT_TRUE(log.contains("big.json: larger than"));
    std::string many = "{\"textures\": [{\"contours\": [[";
    for (size_t i = 0; i <= ArmatureFileReader::kMaxEntries; ++i) {
        many += i ? ",{}" : "{}";
    }
    many += "]]}]}";
    EXPECT_FALSE(ArmatureFileReader::read("many.json", many, &file));
    EXPECT_TRUE(log.contains("many.json: key \"textures[0].contours[0].vertex["));
    EXPECT_TRUE(log.contains("makes more than 1048576 nodes and frames"));
    EXPECT_EQ(file.textures.size(), 0);
}

TEST_F(ArmatureFileReaderTest, TheAsyncLoadReportsTheShareDoneInALaterFrame) {
    struct Target : duroz2d::Ref {
        std::vector<float> reports;
        void progress(float percent) { reports.push_back(percent); }
    };
    auto* target = new Target();
    const std::string one = dir.write("one.json", duroz2d::test::heroArmatureJson());
    const std::string two = dir.write("two.json", "{\"armatures\": [{\"name\": \"two\"}]}");
    auto selector = static_cast<SEL_SCHEDULE>(&Target::progress);
    manager()->addArmatureFileInfoAsync(one, target, selector);
    manager()->addArmatureFileInfoAsync("", "", two, target, selector);
    // Held until its last report; nothing is added before a frame runs.
    EXPECT_EQ(target->getReferenceCount(), 3u);
    EXPECT_EQ(manager()->getArmatureData("hero"), nullptr);
    ASSERT_TRUE(runFramesUntil([&] { return target->reports.size() == 2; }));
    EXPECT_EQ(target->reports, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_NE(manager()->getArmatureData("hero"), nullptr);
    EXPECT_NE(manager()->getArmatureData("two"), nullptr);
    EXPECT_EQ(target->getReferenceCount(), 1u);

    // A path that names nothing still reports, alone: 1.
    duroz2d::test::LogCapture log;
    manager()->addArmatureFileInfoAsync("", target, selector);
    ASSERT_TRUE(runFramesUntil([&] { return target->reports.size() == 3; }));
    EXPECT_FLOAT_EQ(target->reports.back(), 1.0f);
    EXPECT_TRUE(log.contains("only JSON armature files are read"));
    target->release();
}

TEST_F(ArmatureFileReaderTest, DataClassesKeepWhatTheyAreGiven) {
    FrameData* frame = FrameData::create();
    frame->setColor(duroz2d::Color4B(10, 20, 30, 40));
    frame->strEvent = "boom";
    frame->frameID = 7;
    FrameData* copy = FrameData::create();
    copy->copy(frame);
    EXPECT_EQ(copy->strEvent, "boom");
    EXPECT_EQ(copy->frameID, 7);
    EXPECT_EQ(copy->getColor().b, 30);
    EXPECT_EQ(copy->getColor().a, 40);

    SpriteDisplayData* sprite = SpriteDisplayData::create();
    sprite->displayName = "a.png";
    sprite->skinData.x = 3;
    SpriteDisplayData* spriteCopy = SpriteDisplayData::create();
    static_cast<DisplayData*>(spriteCopy)->copy(sprite);
    EXPECT_EQ(spriteCopy->displayName, "a.png");
    EXPECT_FLOAT_EQ(spriteCopy->skinData.x, 3);

    EXPECT_EQ(DisplayData::changeDisplayToTexture("dir/arm.jpg"), "dir/arm.png");
    EXPECT_EQ(DisplayData::changeDisplayToTexture("a.b/arm"), "a.b/arm");

    AnimationData* animation = AnimationData::create();
    MovementData* movement = MovementData::create();
    movement->name = "m";
    animation->addMovement(movement);
    animation->addMovement(movement);
    EXPECT_EQ(animation->getMovementCount(), 1);
    EXPECT_EQ(animation->getMovement("n"), nullptr);
}

}  // namespace
}  // namespace durozstudio

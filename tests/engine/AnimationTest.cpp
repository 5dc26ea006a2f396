#include "engine/2d/Animation.h"

#include <gtest/gtest.h>

#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        texture = new Texture2D();
        texture->autorelease();
        for (int i = 0; i < 3; ++i) {
            frames.pushBack(SpriteFrame::createWithTexture(texture, Rect(static_cast<float>(i * 8), 0, 8, 8)));
        }
    }
    void TearDown() override {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        Director::destroyInstance();
    }

    Texture2D* texture = nullptr;
    Vector<SpriteFrame*> frames;
    LogCapture logs;
};

TEST_F(AnimationTest, SpriteFramesLastOneUnitEach) {
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.25f, 3);
    EXPECT_EQ(animation->getFrames().size(), 3);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.75f);
    EXPECT_EQ(animation->getLoops(), 3u);
    EXPECT_EQ(animation->getFrames().at(1)->getSpriteFrame(), frames.at(1));
    EXPECT_FLOAT_EQ(animation->getFrames().at(1)->getDelayUnits(), 1.0f);

    Animation* empty = Animation::create();
    EXPECT_EQ(empty->getFrames().size(), 0);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.0f);
    EXPECT_EQ(empty->getLoops(), 1u);
}

TEST_F(AnimationTest, AnimationFramesAddTheirOwnUnits) {
    Vector<AnimationFrame*> timed;
    ValueMap info;
    info["sound"] = Value("step");
    timed.pushBack(AnimationFrame::create(frames.at(0), 2.0f, info));
    timed.pushBack(AnimationFrame::create(frames.at(1), 0.5f, ValueMap()));
    Animation* animation = Animation::create(timed, 0.1f);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 2.5f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.25f);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_EQ(animation->getFrames().at(0)->getUserInfo().at("sound").asString(), "step");

    animation->addSpriteFrame(frames.at(2));
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.5f);
    animation->setDelayPerUnit(1.0f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 3.5f);
}

TEST_F(AnimationTest, SetFramesRecountsTheDelayUnits) {
    Animation* animation = Animation::createWithSpriteFrames(frames, 1.0f);
    Vector<AnimationFrame*> two;
    two.pushBack(AnimationFrame::create(frames.at(0), 4.0f, ValueMap()));
    two.pushBack(AnimationFrame::create(frames.at(1), 4.0f, ValueMap()));
    animation->setFrames(two);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 8.0f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 8.0f);
}

TEST_F(AnimationTest, ClonesShareFramesAndKeepTheirSettings) {
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.5f, 2);
    animation->setRestoreOriginalFrame(true);
    Animation* copy = animation->clone();
    EXPECT_NE(copy, animation);
    EXPECT_EQ(copy->getFrames().size(), 3);
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.5f);
    EXPECT_EQ(copy->getLoops(), 2u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());

    AnimationFrame* frame = AnimationFrame::create(frames.at(0), 3.0f, ValueMap());
    AnimationFrame* frameCopy = frame->clone();
    EXPECT_NE(frameCopy->getSpriteFrame(), frame->getSpriteFrame()) << "the sprite frame is cloned too";
    EXPECT_EQ(frameCopy->getSpriteFrame()->getRect(), frame->getSpriteFrame()->getRect());
    EXPECT_FLOAT_EQ(frameCopy->getDelayUnits(), 3.0f);
}

TEST_F(AnimationTest, FramesFromAFileCoverTheWholeImage) {
    TempDir dir;
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile(writeSolidPng(dir, "whole.png", 6, 4, 1, 2, 3, 255));
    ASSERT_EQ(animation->getFrames().size(), 1);
    EXPECT_EQ(animation->getFrames().at(0)->getSpriteFrame()->getRect(), Rect(0, 0, 6, 4));
    animation->addSpriteFrameWithFile(dir.path() + "missing.png");
    EXPECT_EQ(animation->getFrames().size(), 1);
    EXPECT_TRUE(logs.contains("makes no frame"));
}

class AnimationCacheTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFrame(frames.at(0), "walk1.png");
        SpriteFrameCache::getInstance()->addSpriteFrame(frames.at(1), "walk2.png");
    }
    TempDir dir;
};

ValueVector names(std::initializer_list<const char*> list) {
    ValueVector result;
    for (const char* name : list) {
        result.push_back(Value(name));
    }
    return result;
}

TEST_F(AnimationCacheTest, AnimationsAreKeptByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    EXPECT_EQ(AnimationCache::getInstance(), cache);
    Animation* animation = Animation::create();
    cache->addAnimation(animation, "idle");
    EXPECT_EQ(cache->getAnimation("idle"), animation);
    cache->removeAnimation("idle");
    EXPECT_EQ(cache->getAnimation("idle"), nullptr);
    cache->addAnimation(nullptr, "nothing");
    EXPECT_EQ(cache->getAnimation("nothing"), nullptr);
}

TEST_F(AnimationCacheTest, Format1NamesFramesWithOneDelay) {
    ValueMap walk;
    walk["frames"] = Value(names({"walk1.png", "walk2.png", "missing.png"}));
    walk["delay"] = Value(0.2f);
    ValueMap animations;
    animations["walk"] = Value(walk);
    ValueMap dictionary;
    dictionary["animations"] = Value(animations);
    AnimationCache::getInstance()->addAnimationsWithDictionary(dictionary, "walk.plist");
    Animation* animation = AnimationCache::getInstance()->getAnimation("walk");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getFrames().size(), 2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    EXPECT_TRUE(logs.contains("names frame \"missing.png\", which is not cached"));
}

TEST_F(AnimationCacheTest, Format2ReadsUnitsLoopsAndNotificationsFromAFile) {
    ValueMap first;
    first["spriteframe"] = Value("walk1.png");
    first["delayUnits"] = Value(2.0f);
    ValueMap note;
    note["step"] = Value(1);
    first["notification"] = Value(note);
    ValueMap second;
    second["spriteframe"] = Value("walk2.png");
    second["delayUnits"] = Value(1.0f);
    ValueMap run;
    run["frames"] = Value(ValueVector{Value(first), Value(second)});
    run["delayPerUnit"] = Value(0.5f);
    run["loops"] = Value(4);
    run["restoreOriginalFrame"] = Value(true);
    ValueMap lost;
    lost["frames"] = Value(ValueVector{});
    ValueMap animations;
    animations["run"] = Value(run);
    animations["lost"] = Value(lost);
    animations["broken"] = Value("not a dictionary");
    ValueMap properties;
    properties["format"] = Value(2);
    ValueMap dictionary;
    dictionary["animations"] = Value(animations);
    dictionary["properties"] = Value(properties);
    AnimationCache::getInstance()->addAnimationsWithFile(writePlist(dir, "run.plist", dictionary));

    Animation* animation = AnimationCache::getInstance()->getAnimation("run");
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);
    EXPECT_EQ(animation->getLoops(), 4u);
    EXPECT_TRUE(animation->getRestoreOriginalFrame());
    EXPECT_EQ(animation->getFrames().at(0)->getUserInfo().at("step").asInt(), 1);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("lost"), nullptr);
    EXPECT_TRUE(logs.contains("animation \"lost\" has no cached frame and is not added"));
    EXPECT_TRUE(logs.contains("animation \"broken\" has no frame list and is skipped"));
}

TEST_F(AnimationCacheTest, SheetsNamedByTheAnimationsAreLoadedFirst) {
    writeSolidPng(dir, "legs.png", 16, 16, 1, 1, 1, 255);
    ValueMap frame;
    frame["frame"] = Value("{{0,0},{8,8}}");
    ValueMap frames;
    frames["leg.png"] = Value(frame);
    writePlist(dir, "legs.plist", spriteSheet(frames, 2));

    ValueMap kick;
    kick["frames"] = Value(names({"leg.png"}));
    kick["delay"] = Value(1.0f);
    ValueMap animations;
    animations["kick"] = Value(kick);
    ValueMap properties;
    properties["format"] = Value(1);
    properties["spritesheets"] = Value(names({"legs.plist"}));
    ValueMap dictionary;
    dictionary["animations"] = Value(animations);
    dictionary["properties"] = Value(properties);
    AnimationCache::getInstance()->addAnimationsWithFile(writePlist(dir, "kick.plist", dictionary));
    ASSERT_NE(AnimationCache::getInstance()->getAnimation("kick"), nullptr);
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("kick")->getFrames().size(), 1);
}

TEST_F(AnimationCacheTest, UnreadableFilesAndFormatsAreLogged) {
    AnimationCache::getInstance()->addAnimationsWithFile(dir.path() + "none.plist");
    EXPECT_TRUE(logs.contains("is no readable animation plist"));
    ValueMap dictionary;
    dictionary["nothing"] = Value(1);
    AnimationCache::getInstance()->addAnimationsWithDictionary(dictionary, "x.plist");
    EXPECT_TRUE(logs.contains("\"x.plist\" has no \"animations\" dictionary"));
    ValueMap properties;
    properties["format"] = Value(9);
    dictionary["animations"] = Value(ValueMap());
    dictionary["properties"] = Value(properties);
    AnimationCache::getInstance()->addAnimationsWithDictionary(dictionary, "x.plist");
    EXPECT_TRUE(logs.contains("animation format 9 of \"x.plist\" is not one of 1 and 2"));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

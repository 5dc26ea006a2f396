#include "engine/2d/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/NetworkFixtures.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

Value text(const char* value) { return Value(value); }

ValueMap format0Frame() {
    ValueMap frame;
    frame["x"] = Value(2.0f);
    frame["y"] = Value(4.0f);
    frame["width"] = Value(6.0f);
    frame["height"] = Value(8.0f);
    frame["offsetX"] = Value(1.0f);
    frame["offsetY"] = Value(-1.0f);
    frame["originalWidth"] = Value(-10.0f);
    frame["originalHeight"] = Value(12.0f);
    return frame;
}

ValueMap format2Frame(bool rotated) {
    ValueMap frame;
    frame["frame"] = text("{{10,20},{30,40}}");
    frame["offset"] = text("{2,-3}");
    frame["sourceSize"] = text("{34,46}");
    frame["rotated"] = Value(rotated);
    return frame;
}

ValueMap format3Frame(const ValueVector& aliases) {
    ValueMap frame;
    frame["textureRect"] = text("{{1,2},{99,99}}");
    frame["spriteSize"] = text("{5,6}");
    frame["spriteOffset"] = text("{0.5,0}");
    frame["spriteSourceSize"] = text("{7,8}");
    frame["textureRotated"] = Value(true);
    frame["aliases"] = Value(aliases);
    return frame;
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        texturePath = writeSolidPng(dir, "sheet.png", 64, 64, 10, 20, 30, 255);
        cache = SpriteFrameCache::getInstance();
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        Director::destroyInstance();
    }

    Texture2D* sheetTexture() { return Director::getInstance()->getTextureCache()->getTextureForKey(texturePath); }

    TempDir dir;
    std::string texturePath;
    SpriteFrameCache* cache = nullptr;
    LogCapture logs;
};

TEST_F(SpriteFrameCacheTest, TheSharedCacheLivesUntilDestroyed) {
    EXPECT_EQ(SpriteFrameCache::getInstance(), cache);
    SpriteFrameCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    cache = SpriteFrameCache::getInstance();
    EXPECT_NE(cache, nullptr);
    EXPECT_TRUE(cache->init());
}

TEST_F(SpriteFrameCacheTest, Format0ReadsNumbersAndTakesTheTextureBesideThePlist) {
    ValueMap frames;
    frames["zero.png"] = Value(format0Frame());
    std::string plist = writePlist(dir, "sheet.plist", spriteSheet(frames, 0));
    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* frame = cache->getSpriteFrameByName("zero.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(2, 4, 6, 8));
    EXPECT_EQ(frame->getOffset(), Vec2(1, -1));
    EXPECT_EQ(frame->getOriginalSize(), Size(10, 12)) << "a negated size is taken as its magnitude";
    EXPECT_FALSE(frame->isRotated());
    EXPECT_EQ(frame->getTexture(), sheetTexture());
    EXPECT_NE(sheetTexture(), nullptr);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(plist));
}

TEST_F(SpriteFrameCacheTest, Formats1And2ReadGeometryStringsAndOnly2ReadsTheRotation) {
    ValueMap frames;
    frames["turned.png"] = Value(format2Frame(true));
    cache->addSpriteFramesWithFile(writePlist(dir, "two.plist", spriteSheet(frames, 2, "sheet.png")));
    ValueMap formatOne;
    formatOne["plain.png"] = Value(format2Frame(true));
    cache->addSpriteFramesWithFile(writePlist(dir, "one.plist", spriteSheet(formatOne, 1, "sheet.png")));
    SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getRect(), Rect(10, 20, 30, 40));
    EXPECT_EQ(turned->getOffset(), Vec2(2, -3));
    EXPECT_EQ(turned->getOriginalSize(), Size(34, 46));
    EXPECT_TRUE(turned->isRotated());
    SpriteFrame* plain = cache->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isRotated());
}

TEST_F(SpriteFrameCacheTest, Format3ReadsSpriteSizesAndAliases) {
    ValueMap frames;
    frames["three.png"] = Value(format3Frame({text("hero"), text("hero-again")}));
    cache->addSpriteFramesWithFile(writePlist(dir, "three.plist", spriteSheet(frames, 3, "sheet.png")));
    SpriteFrame* frame = cache->getSpriteFrameByName("three.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(1, 2, 5, 6)) << "the sprite size, at the texture rectangle's origin";
    EXPECT_EQ(frame->getOffset(), Vec2(0.5f, 0));
    EXPECT_EQ(frame->getOriginalSize(), Size(7, 8));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(cache->getSpriteFrameByName("hero"), frame);
    EXPECT_EQ(cache->getSpriteFrameByName("hero-again"), frame);

    cache->removeSpriteFrameByName("hero");
    EXPECT_EQ(cache->getSpriteFrameByName("three.png"), nullptr) << "an alias removes the frame it names";
    EXPECT_EQ(cache->getSpriteFrameByName("hero-again"), nullptr);
    EXPECT_TRUE(logs.contains("SpriteFrameCache: no frame \"hero-again\""));
}

TEST_F(SpriteFrameCacheTest, Format3FramesMayCarryAPolygon) {
    ValueMap shaped = format3Frame({});
    // a triangle over the untrimmed 7 x 8 sprite, y down
    shaped["vertices"] = text("0 0 7 0 0 8");
    shaped["verticesUV"] = text("0 0 32 0 0 16");
    shaped["triangles"] = text("0 1 2");
    ValueMap broken = format3Frame({});
    broken["vertices"] = text("0 0 7 0 0 8");
    broken["verticesUV"] = text("0 0 32 0 0 16");
    broken["triangles"] = text("0 1 5");
    ValueMap frames;
    frames["shaped.png"] = Value(shaped);
    frames["broken.png"] = Value(broken);
    frames["plain.png"] = Value(format3Frame({}));
    cache->addSpriteFramesWithFile(writePlist(dir, "shapes.plist", spriteSheet(frames, 3, "sheet.png")));

    SpriteFrame* frame = cache->getSpriteFrameByName("shaped.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->hasPolygonInfo());
    const PolygonInfo& info = frame->getPolygonInfo();
    EXPECT_EQ(info.getVertCount(), 3u);
    EXPECT_EQ(info.getTrianglesCount(), 1u);
    EXPECT_FLOAT_EQ(info.getArea(), 28.0f);
    EXPECT_FLOAT_EQ(info.getTriangles().verts[0].vertices.y, 8.0f) << "y turns up";
    EXPECT_FLOAT_EQ(info.getTriangles().verts[1].texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(info.getTriangles().verts[2].texCoords.v, 0.25f);

    ASSERT_NE(cache->getSpriteFrameByName("broken.png"), nullptr) << "a broken mesh leaves the rectangle";
    EXPECT_FALSE(cache->getSpriteFrameByName("broken.png")->hasPolygonInfo());
    EXPECT_TRUE(logs.contains("the polygon of frame \"broken.png\" is malformed"));
    EXPECT_FALSE(cache->getSpriteFrameByName("plain.png")->hasPolygonInfo());
}

TEST_F(SpriteFrameCacheTest, SheetsWithoutMetadataAreFormat0AndNameTheirPng) {
    ValueMap frames;
    frames["bare.png"] = Value(format0Frame());
    ValueMap dictionary;
    dictionary["frames"] = Value(frames);
    cache->addSpriteFramesWithFile(writePlist(dir, "sheet.plist", dictionary));
    ASSERT_NE(cache->getSpriteFrameByName("bare.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("bare.png")->getTexture(), sheetTexture());
}

TEST_F(SpriteFrameCacheTest, MalformedSheetsAndFramesAreLoggedAndSkipped) {
    ValueMap frames;
    frames["good.png"] = Value(format2Frame(false));
    ValueMap broken = format2Frame(false);
    broken["frame"] = text("{{1,2},{3}}");
    frames["broken.png"] = Value(broken);
    frames["not-a-dictionary.png"] = text("oops");
    std::string plist = writePlist(dir, "mixed.plist", spriteSheet(frames, 2, "sheet.png"));
    cache->addSpriteFramesWithFile(plist);
    EXPECT_NE(cache->getSpriteFrameByName("good.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("broken.png"), nullptr);
    EXPECT_TRUE(logs.contains("frame \"broken.png\" of the sprite sheet is malformed and skipped"));
    EXPECT_TRUE(logs.contains("frame \"not-a-dictionary.png\" of the sprite sheet is malformed and skipped"));

    cache->addSpriteFramesWithFile(writePlist(dir, "future.plist", spriteSheet(frames, 7, "sheet.png")));
    EXPECT_TRUE(logs.contains("sprite sheet format 7 is not one of 0 to 3"));
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(dir.path() + "future.plist"));

    std::string garbage = dir.write("garbage.plist", "<plist><dict><key>frames</key>");
    cache->addSpriteFramesWithFile(garbage);
    EXPECT_TRUE(logs.contains("is no readable sprite sheet"));
    cache->addSpriteFramesWithFile(dir.path() + "missing.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(dir.path() + "missing.plist"));

    ValueMap noFrames = spriteSheet(ValueMap(), 2);
    noFrames.erase("frames");
    cache->addSpriteFramesWithFile(writePlist(dir, "noframes.plist", noFrames));
    EXPECT_TRUE(logs.contains("the sprite sheet has no \"frames\" dictionary"));
}

TEST_F(SpriteFrameCacheTest, AMissingTextureLoadsNoFrame) {
    ValueMap frames;
    frames["lost.png"] = Value(format2Frame(false));
    std::string plist = writePlist(dir, "lost.plist", spriteSheet(frames, 2, "nowhere.png"));
    cache->addSpriteFramesWithFile(plist);
    EXPECT_EQ(cache->getSpriteFrameByName("lost.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist));
    EXPECT_TRUE(logs.contains("does not load"));
}

TEST_F(SpriteFrameCacheTest, FramesAlreadyCachedKeepTheirName) {
    ValueMap frames;
    frames["same.png"] = Value(format2Frame(false));
    auto* mine = SpriteFrame::create(texturePath, Rect(0, 0, 1, 1));
    cache->addSpriteFrame(mine, "same.png");
    cache->addSpriteFramesWithFile(writePlist(dir, "same.plist", spriteSheet(frames, 2, "sheet.png")));
    EXPECT_EQ(cache->getSpriteFrameByName("same.png"), mine);
}

TEST_F(SpriteFrameCacheTest, TheTextureCanBeGivenByNameOrAsATexture) {
    ValueMap frames;
    frames["given.png"] = Value(format2Frame(false));
    std::string other = writeSolidPng(dir, "other.png", 4, 4, 1, 1, 1, 255);
    std::string plist = writePlist(dir, "given.plist", spriteSheet(frames, 2, "sheet.png"));
    cache->addSpriteFramesWithFile(plist, other);
    Texture2D* byName = Director::getInstance()->getTextureCache()->getTextureForKey(other);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("given.png")->getTexture(), byName);

    cache->removeSpriteFramesFromFile(plist);
    EXPECT_EQ(cache->getSpriteFrameByName("given.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist));

    auto* texture = new Texture2D();
    texture->autorelease();
    cache->addSpriteFramesWithFile(plist, texture);
    EXPECT_EQ(cache->getSpriteFrameByName("given.png")->getTexture(), texture);
    cache->removeSpriteFramesFromTexture(texture);
    EXPECT_EQ(cache->getSpriteFrameByName("given.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FileContentAddsAndRemovesTheSameFrames) {
    ValueMap frames;
    frames["content.png"] = Value(format2Frame(false));
    std::string plist = writePlist(dir, "content.plist", spriteSheet(frames, 2));
    std::string content = FileUtils::getInstance()->getStringFromFile(plist);
    auto* texture = new Texture2D();
    texture->autorelease();
    cache->addSpriteFramesWithFileContent(content, texture);
    EXPECT_NE(cache->getSpriteFrameByName("content.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist));
    cache->removeSpriteFramesFromFileContent(content);
    EXPECT_EQ(cache->getSpriteFrameByName("content.png"), nullptr);
    cache->addSpriteFramesWithFileContent("not a plist", texture);
    EXPECT_TRUE(logs.contains("the sprite sheet text is no readable plist"));
}

TEST_F(SpriteFrameCacheTest, AsyncSheetsAreMarkedLoadedUnderTheNameGiven) {
    ValueMap frames;
    frames["async.png"] = Value(format3Frame({}));
    auto* texture = new Texture2D();
    texture->autorelease();
    cache->addSpriteFramesAsync(spriteSheet(frames, 3), texture, "ui/async.plist");
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("ui/async.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("async.png")->getTexture(), texture);

    cache->addSpriteFramesAsync(spriteSheet(frames, 3), nullptr, "ui/none.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("ui/none.plist"));
    EXPECT_TRUE(logs.contains("came without a texture"));
}

TEST_F(SpriteFrameCacheTest, ASheetWhoseTextureLoadsAsynchronouslyAnswersAfterAFrame) {
    ValueMap frames;
    frames["late.png"] = Value(format2Frame(false));
    std::string plist = writePlist(dir, "late.plist", spriteSheet(frames, 2, "sheet.png"));
    // as the resource loader does it: the dictionary and the texture first,
    // the frames on the main thread once the texture is there
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plist);
    bool answered = false;
    Director::getInstance()->getTextureCache()->addImageAsync(texturePath, [&](Texture2D* texture) {
        cache->addSpriteFramesAsync(dictionary, texture, "late.plist");
        answered = true;
    });
    EXPECT_EQ(cache->getSpriteFrameByName("late.png"), nullptr);
    ASSERT_TRUE(stepFramesUntil([&] { return answered; }));
    ASSERT_NE(cache->getSpriteFrameByName("late.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("late.png")->getTexture(), sheetTexture());
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("late.plist"));
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAndHeldOnesStay) {
    ValueMap frames;
    frames["held.png"] = Value(format2Frame(false));
    frames["free.png"] = Value(format2Frame(false));
    std::string plist = writePlist(dir, "use.plist", spriteSheet(frames, 2, "sheet.png"));
    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* held = cache->getSpriteFrameByName("held.png");
    held->retain();
    Director::getInstance()->stepFrame(0.0f);  // the pool lets go of the new frames
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("held.png"), held);
    EXPECT_EQ(cache->getSpriteFrameByName("free.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist)) << "the sheet can be read in full again";
    cache->addSpriteFramesWithFile(plist);
    EXPECT_NE(cache->getSpriteFrameByName("free.png"), nullptr);
    held->release();
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("held.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ReloadReadsALoadedSheetAgain) {
    ValueMap frames;
    frames["re.png"] = Value(format2Frame(false));
    std::string plist = writePlist(dir, "sheet.plist", spriteSheet(frames, 2));
    EXPECT_FALSE(cache->reloadTexture(plist));
    cache->addSpriteFramesWithFile(plist);
    SpriteFrame* before = cache->getSpriteFrameByName("re.png");
    before->retain();
    frames["re.png"] = Value(format0Frame());
    writePlist(dir, "sheet.plist", spriteSheet(frames, 0));
    EXPECT_TRUE(cache->reloadTexture(plist));
    SpriteFrame* after = cache->getSpriteFrameByName("re.png");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->getRect(), Rect(2, 4, 6, 8));
    before->release();
}

TEST_F(SpriteFrameCacheTest, FramesFromAFileNameLoadTheirTextureWhenAsked) {
    SpriteFrame* frame = SpriteFrame::create(texturePath, Rect(0, 0, 8, 8));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTextureFilename(), texturePath);
    EXPECT_EQ(sheetTexture(), nullptr) << "nothing is loaded before it is asked for";
    Texture2D* texture = frame->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, sheetTexture());
    EXPECT_EQ(texture->getReferenceCount(), 2u);

    SpriteFrame* copy = frame->clone();
    EXPECT_NE(copy, frame);
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_EQ(copy->getRect(), frame->getRect());
    EXPECT_FALSE(copy->hasAnchorPoint());
    copy->setAnchorPoint(Vec2(0.5f, 0.5f));
    EXPECT_TRUE(copy->hasAnchorPoint());
    EXPECT_FALSE(copy->hasCenterRect());
    copy->setCenterRectInPixels(Rect(1, 1, 2, 2));
    EXPECT_TRUE(copy->hasCenterRect());
    EXPECT_EQ(copy->getCenterRect(), Rect(1, 1, 2, 2));
}

TEST_F(SpriteFrameCacheTest, PointsAndPixelsDifferByTheContentScale) {
    Director::getInstance()->setContentScaleFactor(2.0f);
    SpriteFrame* frame = SpriteFrame::create(texturePath, Rect(1, 2, 3, 4), false, Vec2(1, 1), Size(5, 6));
    EXPECT_EQ(frame->getRectInPixels(), Rect(2, 4, 6, 8));
    EXPECT_EQ(frame->getOffsetInPixels(), Vec2(2, 2));
    EXPECT_EQ(frame->getOriginalSizeInPixels(), Size(10, 12));
    frame->setRectInPixels(Rect(0, 0, 10, 10));
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 5, 5));
    frame->setOriginalSizeInPixels(Size(4, 4));
    EXPECT_EQ(frame->getOriginalSize(), Size(2, 2));
    frame->setOffsetInPixels(Vec2(4, -4));
    EXPECT_EQ(frame->getOffset(), Vec2(2, -2));
    frame->setCenterRectInPixels(Rect(2, 2, 2, 2));
    EXPECT_EQ(frame->getCenterRect(), Rect(1, 1, 1, 1));
    EXPECT_EQ(frame->clone()->getRectInPixels(), Rect(0, 0, 10, 10));
    Texture2D* texture = frame->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(32, 32));
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(64, 64));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

// The game's particle node: its JSON keys and their cache, the extents of a
// trimmed frame, the position scale and the tint of its quads.
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "nodes/VekParticleNode.h"
#include "tests/nodes/NodesFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace brinmar {
namespace {

class VekParticleNodeTest : public test::NodesFixture {
protected:
    VekParticleNodeTest() {
        const auto png = test::encodeSolidRgbaPng(8, 8, 255, 255, 255, 255);
        _image = _dir.write("dot.png", std::string(png.begin(), png.end()));
    }
    ~VekParticleNodeTest() override { VekParticleNode::removeCachedJsonFile(); }

    // A particle file of the image and the extra members.
    std::string file(const std::string& name, const std::string& members) const {
        return _dir.write(name, "{\"img\": \"" + _image + "\", " + members + "}");
    }

    test::TempDir _dir;
    std::string _image;
};

TEST_F(VekParticleNodeTest, CountAndDurationComeFromTheFileWhenTheCallerPassesZero) {
    const std::string path = file("fire.json", "\"max\": 50, \"d\": 2.5, \"rate\": 10, \"l\": 1");
    VekParticleNode* fromFile = VekParticleNode::createWithJson(path, 0, 0);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(fromFile->getDuration(), 2.5f);
    EXPECT_TRUE(fromFile->isAutoRemoveOnFinish());
    EXPECT_FLOAT_EQ(fromFile->getEmissionRate(), 10);

    VekParticleNode* endless = VekParticleNode::createWithJson(path, 10, -1);
    ASSERT_NE(endless, nullptr);
    EXPECT_EQ(endless->getTotalParticles(), 10);
    EXPECT_FLOAT_EQ(endless->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_FALSE(endless->isAutoRemoveOnFinish());
}

TEST_F(VekParticleNodeTest, IntegerKeysKeepIntegersAndOtherNumbersAreFloats) {
    test::LogCapture log;
    struct Case {
        const char* members;
        const char* key;
        Value::Type type;
        ParticleSystem::Mode mode;
    };
    const Case cases[] = {
        {"\"mode\": 1", "mode", Value::Type::INTEGER, ParticleSystem::Mode::RADIUS},
        {"\"mode\": 1.0", "mode", Value::Type::FLOAT, ParticleSystem::Mode::RADIUS},
        {"\"mode\": 0, \"rate\": 10", "rate", Value::Type::FLOAT, ParticleSystem::Mode::GRAVITY},
        {"\"arid\": true", "arid", Value::Type::BOOLEAN, ParticleSystem::Mode::GRAVITY},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = file("keys" + std::to_string(n++) + ".json", c.members);
        VekParticleNode* node = VekParticleNode::createWithJson(path, 5, -1);
        ASSERT_NE(node, nullptr) << c.members;
        const ValueMap* config = VekParticleNode::getCachedJsonFile(path);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->count(c.key), 1u) << c.members;
        EXPECT_EQ(config->at(c.key).getType(), c.type) << c.members;
        EXPECT_EQ(node->getEmitterMode(), c.mode) << c.members;
    }

    const std::string withArray = file("array.json", "\"max\": 3, \"bad\": [1, 2]");
    ASSERT_NE(VekParticleNode::createWithJson(withArray, 0, -1), nullptr);
    EXPECT_TRUE(log.contains("un support type! 8"));
    EXPECT_EQ(VekParticleNode::getCachedJsonFile(withArray)->count("bad"), 0u);
}

TEST_F(VekParticleNodeTest, TheCacheHoldsAFileUntilItsEntryIsErased) {
    const std::string path = file("cached.json", "\"max\": 7");
    ASSERT_EQ(VekParticleNode::createWithJson(path, 0, -1)->getTotalParticles(), 7);
    file("cached.json", "\"max\": 9");
    EXPECT_EQ(VekParticleNode::createWithJson(path, 0, -1)->getTotalParticles(), 7) << "not reread while cached";

    ValueMap replaced = *VekParticleNode::getCachedJsonFile(path);
    replaced["max"] = Value(4);
    VekParticleNode::addCachedJsonFile(path, replaced);
    EXPECT_EQ(VekParticleNode::createWithJson(path, 0, -1)->getTotalParticles(), 4);

    VekParticleNode::addCachedJsonFile(path, ValueMap());
    EXPECT_EQ(VekParticleNode::getCachedJsonFile(path), nullptr);
    EXPECT_EQ(VekParticleNode::createWithJson(path, 0, -1)->getTotalParticles(), 9) << "read again";
}

TEST_F(VekParticleNodeTest, NoImageOrAZeroSizeImageFailsCreation) {
    test::LogCapture log;
    EXPECT_EQ(VekParticleNode::create(_dir.path() + "absent.png", 5, -1), nullptr);
    EXPECT_EQ(VekParticleNode::createWithJson(_dir.write("noimg.json", "{\"max\": 5}"), 0, -1), nullptr);
    EXPECT_EQ(VekParticleNode::createWithJson(_dir.path() + "absent.json", 5, -1), nullptr);
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(texture(8, 8), Rect(0, 0, 0, 0), false, Vec2::ZERO, Size::ZERO), "empty.png");
    EXPECT_EQ(VekParticleNode::create("empty.png", 5, -1), nullptr);
    EXPECT_TRUE(log.contains("'empty.png' is not there or has no size"));
}

TEST_F(VekParticleNodeTest, ATrimmedFrameKeepsItsPlaceInItsUntrimmedBox) {
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(texture(64, 64), Rect(0, 0, 20, 10), false, Vec2(5, 0), Size(40, 40)),
        "spark.png");
    VekParticleNode* node = VekParticleNode::create("fx/spark.png", 1, -1);
    ASSERT_NE(node, nullptr) << "the frame is found by the name's last part";
    EXPECT_FLOAT_EQ(node->getLeftExtent(), -0.125f);
    EXPECT_FLOAT_EQ(node->getRightExtent(), 0.375f);
    EXPECT_FLOAT_EQ(node->getTopExtent(), 0.125f);
    EXPECT_FLOAT_EQ(node->getBottomExtent(), -0.125f);

    // A particle of size 8 at the origin spans the extents times its size.
    node->setPositionType(ParticleSystem::PositionType::GROUPED);
    node->setStartSize(8);
    node->setEndSize(8);
    node->setLife(10);
    node->addParticles(1);
    node->getParticleData().posx[0] = 0;
    node->getParticleData().posy[0] = 0;
    node->updateParticleQuads();
    const V3F_C4B_T2F_Quad& quad = node->getQuads()[0];
    EXPECT_FLOAT_EQ(quad.bl.vertices.x, -1);
    EXPECT_FLOAT_EQ(quad.bl.vertices.y, -1);
    EXPECT_FLOAT_EQ(quad.tr.vertices.x, 3);
    EXPECT_FLOAT_EQ(quad.tr.vertices.y, 1);
}

TEST_F(VekParticleNodeTest, ARotatedFramesTextureCoordinatesTurnWithIt) {
    // 10 x 20 points lying turned in a 64 x 64 texture at (8, 16): 20 wide, 10 high there.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(texture(64, 64), Rect(8, 16, 10, 20), true, Vec2::ZERO, Size(10, 20)),
        "turned.png");
    VekParticleNode* node = VekParticleNode::create("turned.png", 1, -1);
    ASSERT_NE(node, nullptr);
    const float uA = 8 / 64.0f, vA = 16 / 64.0f, uB = (8 + 20) / 64.0f, vB = (16 + 10) / 64.0f;
    const Tex2F want[4] = {Tex2F(uA, vA), Tex2F(uA, vB), Tex2F(uB, vA), Tex2F(uB, vB)};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_FLOAT_EQ(node->getTexCoords()[corner].u, want[corner].u) << corner;
        EXPECT_FLOAT_EQ(node->getTexCoords()[corner].v, want[corner].v) << corner;
    }
    EXPECT_FLOAT_EQ(node->getLeftExtent(), -0.25f) << "over the longer side, 20";
    EXPECT_FLOAT_EQ(node->getTopExtent(), 0.5f);
}

TEST_F(VekParticleNodeTest, ThePositionScaleStretchesGroupedParticlesOnly) {
    VekParticleNode* node = VekParticleNode::create(_image, 2, -1);
    ASSERT_NE(node, nullptr);
    node->setLife(10);
    node->addParticles(2);
    ParticleData& p = node->getParticleData();
    p.posx[0] = 10;
    p.posy[0] = 4;
    p.posx[1] = -6;
    p.posy[1] = 2;
    const auto centreX = [&](int i) { return (node->getQuads()[i].bl.vertices.x + node->getQuads()[i].tr.vertices.x) / 2; };
    const auto centreY = [&](int i) { return (node->getQuads()[i].bl.vertices.y + node->getQuads()[i].tr.vertices.y) / 2; };

    node->setPositionType(ParticleSystem::PositionType::GROUPED);
    node->setPosValues(Vec2(3, 3), Vec2(2, 1));
    EXPECT_EQ(node->getPosVar(), Vec2(3, 3));
    node->updateParticleQuads();
    EXPECT_FLOAT_EQ(centreX(0) - centreX(1), 32) << "twice the spread of 16";
    EXPECT_FLOAT_EQ(centreY(0) - centreY(1), 2);

    node->setPositionType(ParticleSystem::PositionType::RELATIVE);
    p.startPosX[0] = p.startPosX[1] = 0;
    p.startPosY[0] = p.startPosY[1] = 0;
    node->updateParticleQuads();
    EXPECT_FLOAT_EQ(centreX(0) - centreX(1), 16) << "relative particles take no scale";
}

TEST_F(VekParticleNodeTest, ParticleColoursAreTintedByTheDisplayedColourAndOpacity) {
    VekParticleNode* node = VekParticleNode::create(_image, 1, -1);
    ASSERT_NE(node, nullptr);
    node->setPositionType(ParticleSystem::PositionType::GROUPED);
    node->setLife(10);
    node->setStartColor(Color4F(1, 0.5f, 1, 0.5f));
    node->setEndColor(Color4F(1, 0.5f, 1, 0.5f));
    node->addParticles(1);
    node->setColor(Color3B(200, 100, 0));
    node->setOpacity(128);
    struct Case {
        bool opacityModifiesRgb;
        Color4B want;
    };
    // 200 × 1, 100 × 0.5, 0; 128 × 0.5. With opacity in the colours:
    // 200 × 128 / 255 × 0.5 = 50.2, 100 × 128 / 255 × 0.5 × 0.5 = 12.5.
    const Case cases[] = {{false, Color4B(200, 50, 0, 64)}, {true, Color4B(50, 12, 0, 64)}};
    for (const Case& c : cases) {
        node->setOpacityModifyRGB(c.opacityModifiesRgb);
        node->updateParticleQuads();
        const Color4B got = node->getQuads()[0].tl.colors;
        EXPECT_EQ(got.r, c.want.r) << c.opacityModifiesRgb;
        EXPECT_EQ(got.g, c.want.g) << c.opacityModifiesRgb;
        EXPECT_EQ(got.b, c.want.b) << c.opacityModifiesRgb;
        EXPECT_EQ(got.a, c.want.a) << c.opacityModifiesRgb;
    }
}

TEST_F(VekParticleNodeTest, AUsedNodeTakesAnotherFileAndEmitsAgain) {
    const std::string first = file("first.json", "\"max\": 4, \"d\": 0.1, \"rate\": 100, \"l\": 0.05");
    const std::string second = file("second.json", "\"max\": 12, \"rate\": 5, \"l\": 1, \"mode\": 1");
    VekParticleNode* node = VekParticleNode::createWithJson(first, 0, 0);
    ASSERT_NE(node, nullptr);
    for (int i = 0; i < 20; ++i) {
        node->update(0.05f);
    }
    EXPECT_FALSE(node->isActive()) << "its duration has passed";
    ASSERT_TRUE(node->initWithJson(second, 0, -1));
    EXPECT_EQ(node->getTotalParticles(), 12);
    EXPECT_TRUE(node->isActive());
    EXPECT_EQ(node->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    node->update(0.5f);
    EXPECT_GT(node->getParticleCount(), 0u);
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

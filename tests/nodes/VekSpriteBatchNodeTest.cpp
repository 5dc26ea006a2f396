#include <gtest/gtest.h>

#include <memory>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/TextureAtlas.h"
#include "nodes/VekBatchTile.h"
#include "nodes/VekSprite.h"
#include "nodes/VekSpriteBatchNode.h"
#include "tests/nodes/NodesFixture.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace brinmar {
namespace {

using VekSpriteBatchNodeTest = test::NodesFixture;

TEST(VekBatchTile, SlotsStayDenseAsTilesComeAndGo) {
    std::unique_ptr<VekBatchTile> kinds[] = {std::make_unique<ArrayBatchTile>(16), std::make_unique<MapBatchTile>(16)};
    for (auto& tiles : kinds) {
        EXPECT_EQ(tiles->pushTile(5), 0);
        EXPECT_EQ(tiles->pushTile(7), 1);
        EXPECT_EQ(tiles->pushTile(9), 2);
        EXPECT_EQ(tiles->getTileIndex(7), 1);
        EXPECT_EQ(tiles->eraseTile(5), 0);
        EXPECT_EQ(tiles->getTileIndex(9), 0) << "the last tile moves into the hole";
        EXPECT_EQ(tiles->getTileIndex(5), -1);
        EXPECT_EQ(tiles->getCount(), 2);
        EXPECT_EQ(tiles->eraseTile(7), 1) << "the last one only shrinks the list";
        EXPECT_EQ(tiles->eraseTile(42), -1);
        tiles->clearTiles();
        EXPECT_EQ(tiles->getCount(), 0);
        EXPECT_EQ(tiles->getTileIndex(9), -1);
    }
}

TEST(VekBatchTile, TheListGrowsByHalfAndStopsAtTheLargestSlot) {
    MapBatchTile tiles(4);
    const uint16_t capacities[] = {4, 4, 4, 4, 7, 7, 7, 12};
    for (int16_t tag = 0; tag < 8; ++tag) {
        tiles.pushTile(tag);
        EXPECT_EQ(tiles.getCapacity(), capacities[tag]) << "after tile " << tag + 1;
    }
    for (int tag = 8; tag < VekBatchTile::kMaxTiles; ++tag) {
        tiles.pushTile(static_cast<int16_t>(tag));
    }
    EXPECT_EQ(tiles.pushTile(-5), -1) << "no slot beyond the largest";
    EXPECT_EQ(tiles.getCount(), VekBatchTile::kMaxTiles);
}

TEST(VekBatchTile, AnArrayServesOnlyTheTagsItHasRoomFor) {
    ArrayBatchTile tiles(4);
    EXPECT_TRUE(tiles.servesTag(3));
    EXPECT_FALSE(tiles.servesTag(4));
    EXPECT_FALSE(tiles.servesTag(-1));
    EXPECT_EQ(tiles.getTileIndex(100), -1);
}

TEST_F(VekSpriteBatchNodeTest, TileModeStampsTheReuseSpriteIntoTheSlotOfItsTag) {
    Texture2D* sheet = texture(64, 64);
    VekSpriteBatchNode* batch = VekSpriteBatchNode::createWithTexture(sheet);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29) << "the one-argument form";
    auto* frame = SpriteFrame::createWithTexture(sheet, Rect(0, 0, 8, 8));
    EXPECT_EQ(batch->getReuseSpriteByFrame(frame), nullptr) << "no reuse sprite outside tile mode";
    batch->setTileMode(false);
    VekSprite* tile = batch->getReuseSpriteByFrame(frame);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(batch->getReuseSpriteByFrame(nullptr), nullptr);

    TextureAtlas* atlas = batch->getTextureAtlas();
    for (int tag : {5, 7, 9}) {
        tile->setPosition(static_cast<float>(tag * 10), 0);
        batch->addChild(tile, 0, tag);
    }
    EXPECT_EQ(batch->getChildrenCount(), 0) << "a stamped tile is no child";
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    EXPECT_FLOAT_EQ(atlas->getQuads()[2].bl.vertices.x, 86) << "tag 9's quad where the sprite stood (90 - 4)";
    tile->setPosition(700, 0);
    batch->addChild(tile, 0, 7);
    EXPECT_EQ(atlas->getTotalQuads(), 3) << "a known tag rewrites its slot";
    EXPECT_FLOAT_EQ(atlas->getQuads()[1].bl.vertices.x, 696);

    batch->removeTile(5);
    EXPECT_EQ(atlas->getTotalQuads(), 2);
    EXPECT_FLOAT_EQ(atlas->getQuads()[0].bl.vertices.x, 86) << "tag 9's quad moved into slot 0";
    EXPECT_EQ(batch->getTiles()->getTileIndex(9), 0);

    test::LogCapture log;
    batch->addChild(tile, 0, 29);
    EXPECT_TRUE(log.contains("VekSpriteBatchNode: the tile tag 29 is outside 0 .. 28"));
    EXPECT_EQ(atlas->getTotalQuads(), 2) << "neither stamped nor added";

    Sprite* stranger = Sprite::createWithTexture(texture(8, 8, 6));
    batch->addChild(stranger, 0, 1);
    EXPECT_EQ(batch->getChildrenCount(), 1) << "another texture's sprite is an ordinary child";
    batch->setTileMode(true);
    EXPECT_EQ(atlas->getTotalQuads(), 0) << "tile mode again starts empty";
    EXPECT_EQ(batch->getChildrenCount(), 0);
}

TEST_F(VekSpriteBatchNodeTest, NineSliceStretchesOnlyTheMiddleRowAndColumn) {
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture(128, 128), Rect(0, 0, 100, 60)),
                                                    "panel.png");
    VekSpriteBatchNode* batch = VekSpriteBatchNode::createWithScale9("ui/panel.png", 10);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->getChildrenCount(), 9);
    batch->setContentSize(Size(200, 100));
    for (Node* piece : batch->getChildren()) {
        const Vec2& anchor = piece->getAnchorPoint();
        EXPECT_FLOAT_EQ(piece->getScaleX(), anchor.x == 0.5f ? 2.25f : 1.0f) << piece->getTag();
        EXPECT_FLOAT_EQ(piece->getScaleY(), anchor.y == 0.5f ? 2.0f : 1.0f) << piece->getTag();
        EXPECT_EQ(piece->getPosition(), Vec2(200 * anchor.x, 100 * anchor.y)) << piece->getTag();
    }
    Node* topRight = batch->getChildByTag(2);
    EXPECT_EQ(topRight->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(topRight->getPosition(), Vec2(200, 100));
    auto* middle = dynamic_cast<Sprite*>(batch->getChildByTag(4));
    EXPECT_EQ(middle->getTextureRect(), Rect(10, 10, 80, 40));
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

class TextureAtlasTest : public ::testing::Test {
protected:
    TextureAtlasTest() {
        texture->initWithCustomData(3, 2, 2, true, Size(2, 2), PixelFormat::RGBA8888);
        atlas = TextureAtlas::createWithTexture(texture, 4);
        texture->release();
    }

    ~TextureAtlasTest() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::destroyInstance();
    }

    // A quad told apart by the x of its first corner.
    static V3F_C4B_T2F_Quad quad(float mark) {
        V3F_C4B_T2F_Quad made;
        made.tl.vertices.x = mark;
        return made;
    }

    std::vector<float> marks() const {
        std::vector<float> result;
        for (ptrdiff_t i = 0; i < atlas->getTotalQuads(); ++i) {
            result.push_back(atlas->getQuads()[i].tl.vertices.x);
        }
        return result;
    }

    Texture2D* texture = new Texture2D();
    TextureAtlas* atlas = nullptr;
};

TEST_F(TextureAtlasTest, QuadsAreUpdatedInsertedAndRemovedInPlace) {
    ASSERT_NE(atlas, nullptr);
    atlas->updateQuad(quad(1), 0);
    atlas->updateQuad(quad(3), 1);
    atlas->insertQuad(quad(2), 1);
    EXPECT_EQ(marks(), (std::vector<float>{1, 2, 3}));
    atlas->updateQuad(quad(9), 0);
    atlas->removeQuadAtIndex(1);
    EXPECT_EQ(marks(), (std::vector<float>{9, 3}));
    atlas->removeAllQuads();
    EXPECT_EQ(atlas->getTotalQuads(), 0);
}

TEST_F(TextureAtlasTest, MovedQuadsShiftTheOnesBetween) {
    for (float mark : {0.0f, 1.0f, 2.0f, 3.0f}) {
        atlas->updateQuad(quad(mark), static_cast<ptrdiff_t>(mark));
    }
    atlas->insertQuadFromIndex(0, 2);
    EXPECT_EQ(marks(), (std::vector<float>{1, 2, 0, 3}));
    atlas->moveQuadsFromIndex(2, 2, 0);
    EXPECT_EQ(marks(), (std::vector<float>{0, 3, 1, 2}));
    atlas->fillWithEmptyQuadsFromIndex(3, 5);
    EXPECT_EQ(marks(), (std::vector<float>{0, 3, 1, 0}));
}

TEST_F(TextureAtlasTest, TheCapacityBoundsTheQuads) {
    test::LogCapture logs;
    atlas->increaseTotalQuadsWith(4);
    atlas->updateQuad(quad(5), 4);
    EXPECT_EQ(atlas->getTotalQuads(), 4);
    EXPECT_TRUE(logs.contains("refused"));
    EXPECT_FALSE(atlas->resizeCapacity(2));
    EXPECT_TRUE(atlas->resizeCapacity(8));
    atlas->updateQuad(quad(5), 4);
    EXPECT_EQ(atlas->getTotalQuads(), 5);
}

TEST_F(TextureAtlasTest, ADrawIsOneCallOnTheDirectorsRenderer) {
    atlas->increaseTotalQuadsWith(3);
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->clearDrawStats();
    atlas->drawQuads();
    atlas->drawNumberOfQuads(5, 2);
    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(renderer->getDrawnVertices(), 18 + 6);
    EXPECT_FALSE(atlas->isDirty());
}

TEST_F(TextureAtlasTest, NoTextureNoAtlas) { EXPECT_EQ(TextureAtlas::createWithTexture(nullptr, 4), nullptr); }

}  // namespace
}  // namespace duroz2d

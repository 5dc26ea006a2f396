#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TextureCache.h"
#include "nodes/VekSprite.h"
#include "nodes/VekTextureLoader.h"
#include "tests/nodes/NodesFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace brinmar {
namespace {

class VekSpriteTest : public test::NodesFixture {
protected:
    VekSprite* sprite(int width, int height) {
        auto* made = new VekSprite();
        made->initWithTexture(texture(width, height), Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                              false);
        made->autorelease();
        return made;
    }

    struct Span {
        float x0, x1, y0, y1, u0, u1, v0, v1;
    };
    // The extent of the built vertices, in position and texture coordinates.
    static Span span(VekSprite* s) {
        s->updateCustomVertices();
        const auto& verts = s->getTriangleVertices();
        Span r{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
        for (const V3F_C4B_T2F& v : verts) {
            r.x0 = std::min(r.x0, v.vertices.x);
            r.x1 = std::max(r.x1, v.vertices.x);
            r.y0 = std::min(r.y0, v.vertices.y);
            r.y1 = std::max(r.y1, v.vertices.y);
            r.u0 = std::min(r.u0, v.texCoords.u);
            r.u1 = std::max(r.u1, v.texCoords.u);
            r.v0 = std::min(r.v0, v.texCoords.v);
            r.v1 = std::max(r.v1, v.texCoords.v);
        }
        return r;
    }
};

TEST_F(VekSpriteTest, AWipeCutsPositionsAndTextureCoordinatesAlike) {
    VekSprite* s = sprite(100, 40);
    s->setProcess(true, 0.5f);
    EXPECT_EQ(s->getRenderMode(), VekSprite::POLYGON);
    EXPECT_EQ(s->getBuiltVertexCount(), 4);
    Span r = span(s);
    EXPECT_FLOAT_EQ(r.x0, 0);
    EXPECT_FLOAT_EQ(r.x1, 50) << "the right half cut away";
    EXPECT_FLOAT_EQ(r.u1, 0.5f);
    EXPECT_EQ(s->getTriangleIndices(), (std::vector<unsigned short>{0, 1, 2, 3, 2, 1}));

    s->setProcess(false, 0.25f);
    r = span(s);
    EXPECT_FLOAT_EQ(r.x1, 100);
    EXPECT_FLOAT_EQ(r.y0, 0);
    EXPECT_FLOAT_EQ(r.y1, 10) << "the bottom quarter stays";
    EXPECT_FLOAT_EQ(r.v0, 0.75f) << "the image's bottom quarter (v grows downward)";

    s->setProcess(true, 7);
    EXPECT_FLOAT_EQ(s->getProgress(), 1) << "clamped";
    EXPECT_EQ(s->getRenderMode(), VekSprite::QUAD);
    EXPECT_EQ(s->getBuiltVertexCount(), 0);
    EXPECT_TRUE(s->getTriangleVertices().empty());
}

TEST_F(VekSpriteTest, CustomPointsMakeAFanAndTooFewPointsNone) {
    VekSprite* s = sprite(10, 10);
    s->setCustomModeNumber(2);
    EXPECT_EQ(s->getCustomPointCount(), 0);
    s->setCustomModeNumber(5);
    EXPECT_EQ(s->getBuiltVertexCount(), 5);
    EXPECT_EQ(s->getTriangleIndices(), (std::vector<unsigned short>{1, 2, 0, 2, 3, 0, 3, 4, 0}));

    test::LogCapture log;
    s->setCustomPoint(5, 0, 0, 0, 0);
    s->setCustomPoint(-1, 0, 0, 0, 0);
    EXPECT_EQ(log.count("VekSprite::setCustomPoint: index"), 2u) << "outside the points: refused";
    s->setCustomPoint(4, 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(s->getCustomPoints()[4].x, 1);

    // Back below 3: the points go and the four corners are drawn.
    s->setCustomModeNumber(1);
    EXPECT_TRUE(s->getCustomPoints().empty());
    EXPECT_EQ(s->getBuiltVertexCount(), 0);
}

TEST_F(VekSpriteTest, NineSliceKeepsItsBordersAtTheirPixelSize) {
    VekSprite* s = sprite(100, 40);
    s->setContentSize(Size(200, 80));
    s->setScale9mode(10);
    EXPECT_EQ(s->getRenderMode(), VekSprite::SLICE9);
    const Rect& centre = s->getCenterRectNormalized();
    EXPECT_FLOAT_EQ(centre.origin.x, 0.1f);
    EXPECT_FLOAT_EQ(centre.origin.y, 0.25f);
    EXPECT_FLOAT_EQ(centre.size.width, 0.8f);
    EXPECT_FLOAT_EQ(centre.size.height, 0.5f);
    ASSERT_EQ(s->getBuiltVertexCount(), 16);
    s->updateCustomVertices();
    const auto& v = s->getTriangleVertices();
    // Column i = k / 4 across, row j = k % 4 down from the top.
    const float xs[4] = {0, 10, 190, 200};
    const float ys[4] = {80, 70, 10, 0};
    const float us[4] = {0, 0.1f, 0.9f, 1};
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(v[k].vertices.x, xs[k / 4]) << k;
        EXPECT_FLOAT_EQ(v[k].vertices.y, ys[k % 4]) << k;
        EXPECT_FLOAT_EQ(v[k].texCoords.u, us[k / 4]) << k;
    }
    EXPECT_EQ(s->getTriangleIndices().size(), 54u);

    s->setScale9mode(0);
    EXPECT_EQ(s->getRenderMode(), VekSprite::QUAD);
    s->setProcess(true, 0.5f);
    s->setScale9mode(0);
    EXPECT_EQ(s->getRenderMode(), VekSprite::POLYGON) << "a wipe stays in polygon mode";
}

TEST_F(VekSpriteTest, TheTargetSizeScalesByOneOrTwoFactors) {
    VekSprite* s = sprite(100, 200);
    s->setScaleContentSize(50, 50, true);
    EXPECT_FLOAT_EQ(s->getScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.25f);
    s->setScaleContentSize(50, 50, false);
    EXPECT_FLOAT_EQ(s->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.25f);
}

// Keeps the tasks it is given; the test delivers them.
class FakeLoader : public VekTextureLoader {
public:
    void addTask(Node* target, const std::string& image, const Callback& callback) override {
        tasks.push_back({target, image, callback});
    }
    void removeTask(Node* target) override {
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [target](const Task& t) { return t.target == target; }),
                    tasks.end());
    }
    struct Task {
        Node* target;
        std::string image;
        Callback callback;
    };
    std::vector<Task> tasks;
};

TEST_F(VekSpriteTest, ABackgroundLoadIsPendingUntilTheImageArrives) {
    FakeLoader loader;
    setVekTextureLoader(&loader);
    test::TempDir dir;
    const auto png = test::encodeSolidRgbaPng(8, 4, 255, 0, 0, 255);
    const std::string path = dir.write("late.png", std::string(png.begin(), png.end()));

    VekSprite* s = VekSprite::create(path, true);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isLoadPending());
    s->setScaleContentSize(16, 16, false);
    EXPECT_EQ(s->getContentSize(), Size(16, 16)) << "a pending sprite has its target size";
    EXPECT_EQ(s->getTexture(), nullptr);

    s->onEnter();
    ASSERT_EQ(loader.tasks.size(), 1u);
    EXPECT_EQ(loader.tasks[0].image, path);
    s->onExit();
    EXPECT_TRUE(loader.tasks.empty()) << "leaving the stage cancels the load";
    EXPECT_TRUE(s->isLoadPending());
    s->onEnter();
    ASSERT_EQ(loader.tasks.size(), 1u) << "entering again queues it again";

    loader.tasks[0].callback(false, path);
    EXPECT_TRUE(s->isLoadPending()) << "a failed load leaves it pending";
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
    ASSERT_NE(texture, nullptr);
    loader.tasks[0].callback(true, path);
    EXPECT_FALSE(s->isLoadPending());
    EXPECT_EQ(s->getTexture(), texture);
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    EXPECT_FLOAT_EQ(s->getScaleX(), 2.0f) << "the target size reached once the image is in";
    EXPECT_FLOAT_EQ(s->getScaleY(), 4.0f);

    // With the image cached, a background sprite is made at once.
    VekSprite* cached = VekSprite::create(path, true);
    EXPECT_FALSE(cached->isLoadPending());
    EXPECT_EQ(VekSprite::create(dir.path() + "absent.png", true), nullptr);
    s->onExit();
    setVekTextureLoader(nullptr);
}

TEST_F(VekSpriteTest, ClearDatasLeavesAFreshUntintedSprite) {
    VekSprite* s = sprite(100, 40);
    s->setContentSize(Size(200, 80));
    s->setScale9mode(10);
    s->setHValue(40);
    s->setColor(Color3B(10, 20, 30));
    s->setPosition(5, 6);
    s->setScale(3);
    s->clearDatas();
    EXPECT_EQ(s->getRenderMode(), VekSprite::QUAD);
    EXPECT_EQ(s->getBuiltVertexCount(), 0);
    EXPECT_TRUE(s->getTriangleVertices().empty());
    EXPECT_FALSE(s->isHSLEnabled());
    EXPECT_EQ(s->getHValue(), 0);
    EXPECT_FLOAT_EQ(s->getEffectiveHue(), 0);
    EXPECT_EQ(s->getCenterRectNormalized().size.width, 1);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getColor(), Color3B::WHITE);
    EXPECT_EQ(s->getPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(s->getScaleX(), 1);
    ASSERT_NE(s->getGLProgramState(), nullptr);
    EXPECT_EQ(s->getGLProgramState()->getUniformCount(), 0) << "no \"uparams\" left";
    EXPECT_EQ(s->getGLProgram(),
              GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

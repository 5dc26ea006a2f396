#include <gtest/gtest.h>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {
namespace {

// The 2D nodes' geometry, colours and commands, without a GL context.
class TwoDNodesTest : public ::testing::Test {
protected:
    TwoDNodesTest() {
        Mat4 projection;
        Mat4::createOrthographicOffCenter(0, 960, 0, 640, -1024, 1024, &projection);
        Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    }

    ~TwoDNodesTest() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    // A texture of the pixel size that owns a made-up GL name.
    Texture2D* texture(int width, int height, bool premultiplied = true, GLuint name = 5) {
        auto* made = new Texture2D();
        made->initWithCustomData(name, width, height, premultiplied, Size(static_cast<float>(width), static_cast<float>(height)),
                                 PixelFormat::RGBA8888);
        made->autorelease();
        return made;
    }

    static void expectTex(const Tex2F& actual, float u, float v) {
        EXPECT_FLOAT_EQ(actual.u, u);
        EXPECT_FLOAT_EQ(actual.v, v);
    }

    Renderer renderer;
};

TEST_F(TwoDNodesTest, ASpriteOfARectangleTakesItsSizeAndTextureCoordinates) {
    Sprite* sprite = Sprite::createWithTexture(texture(4, 2), Rect(1, 0, 2, 2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const V3F_C4B_T2F_Quad& quad = sprite->getQuad();
    EXPECT_EQ(quad.tr.vertices, Vec3(2, 2, 0));
    EXPECT_EQ(quad.bl.vertices, Vec3(0, 0, 0));
    expectTex(quad.tl.texCoords, 0.25f, 0);
    expectTex(quad.br.texCoords, 0.75f, 1);
}

TEST_F(TwoDNodesTest, FlipsSwapTheTextureCoordinatesOnly) {
    Sprite* sprite = Sprite::createWithTexture(texture(4, 4));
    sprite->setFlippedX(true);
    expectTex(sprite->getQuad().bl.texCoords, 1, 1);
    sprite->setFlippedY(true);
    expectTex(sprite->getQuad().bl.texCoords, 1, 0);
    EXPECT_EQ(sprite->getQuad().bl.vertices, Vec3(0, 0, 0));
}

TEST_F(TwoDNodesTest, ARotatedRectangleIsReadAQuarterTurned) {
    Sprite* sprite = Sprite::createWithTexture(texture(4, 4), Rect(0, 0, 2, 1), true);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 1));
    // The frame lies one pixel wide and two high in the texture.
    expectTex(sprite->getQuad().bl.texCoords, 0, 0);
    expectTex(sprite->getQuad().tr.texCoords, 0.25f, 0.5f);
}

TEST_F(TwoDNodesTest, ATrimmedRectangleSitsInTheMiddleOfItsUntrimmedSize) {
    Sprite* sprite = Sprite::createWithTexture(texture(4, 4));
    sprite->setTextureRect(Rect(0, 0, 2, 2), false, Size(6, 4));
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(2, 1));
    EXPECT_EQ(sprite->getQuad().bl.vertices, Vec3(2, 1, 0));
}

TEST_F(TwoDNodesTest, PremultipliedTexturesPremultiplyTheVertexColours) {
    Sprite* sprite = Sprite::createWithTexture(texture(2, 2, true));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    EXPECT_EQ(sprite->getQuad().tl.colors, Color4B(128, 64, 0, 128));
    Sprite* straight = Sprite::createWithTexture(texture(2, 2, false));
    EXPECT_EQ(straight->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    straight->setOpacity(128);
    EXPECT_EQ(straight->getQuad().tl.colors, Color4B(255, 255, 255, 128));
}

TEST_F(TwoDNodesTest, SpritesOfOneTextureShareADrawCall) {
    Texture2D* shared = texture(2, 2);
    Node* root = Node::create();
    for (float x : {100.0f, 200.0f, 300.0f}) {
        Sprite* sprite = Sprite::createWithTexture(shared);
        sprite->setPosition(x, 100);
        root->addChild(sprite);
    }
    root->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    EXPECT_EQ(renderer.getDrawnVertices(), 18);
}

TEST_F(TwoDNodesTest, ASpriteOutOfViewOrWithoutTextureQueuesNothing) {
    Sprite* away = Sprite::createWithTexture(texture(2, 2));
    away->setPosition(5000, 100);
    away->visit(&renderer, Mat4::IDENTITY, 0);
    Sprite* bare = Sprite::create();
    ASSERT_NE(bare, nullptr);
    bare->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 0);
}

TEST_F(TwoDNodesTest, AColourLayerFillsItsSizeWithItsColour) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128), 100, 50);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(100, 50));
    EXPECT_EQ(layer->getOpacity(), 128);
    layer->changeWidth(30);
    EXPECT_EQ(layer->getContentSize(), Size(30, 50));
    EXPECT_EQ(LayerColor::create()->getContentSize(), Director::getInstance()->getWinSize());
    layer->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    EXPECT_EQ(renderer.getDrawnVertices(), 4);
}

TEST_F(TwoDNodesTest, AGradientRunsFromItsStartToItsEnd) {
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getVector(), Vec2(0, -1));
    EXPECT_EQ(layer->getStartColor(), Color3B(255, 0, 0));
    layer->setEndOpacity(0);
    EXPECT_EQ(layer->getEndOpacity(), 0);
}

TEST_F(TwoDNodesTest, ADrawNodeKeepsItsShapesByKindUntilCleared) {
    DrawNode* node = DrawNode::create();
    node->drawLine(Vec2(0, 0), Vec2(10, 10), Color4F::RED);
    node->drawRect(Vec2(0, 0), Vec2(10, 10), Color4F::RED);
    node->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F::GREEN);
    node->drawTriangle(Vec2(0, 0), Vec2(10, 0), Vec2(0, 10), Color4F::BLUE);
    node->drawPoint(Vec2(5, 5), 3, Color4F::WHITE);
    const Vec2 points[] = {Vec2(1, 1), Vec2(2, 2)};
    node->drawPoints(points, 2, Color4F::WHITE);
    EXPECT_EQ(node->getLineVertexCount(), 2u + 8u);
    EXPECT_EQ(node->getTriangleVertexCount(), 6u + 3u);
    EXPECT_EQ(node->getPointVertexCount(), 3u);
    node->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 3);
    node->clear();
    EXPECT_EQ(node->getLineVertexCount() + node->getTriangleVertexCount() + node->getPointVertexCount(), 0u);
    node->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.clearDrawStats();
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 0);
}

TEST_F(TwoDNodesTest, CurvesAndCirclesAreOutlinesOfTheirSegments) {
    DrawNode* node = DrawNode::create();
    node->drawCircle(Vec2(50, 50), 10, 0, 8, true, Color4F::RED);
    EXPECT_EQ(node->getLineVertexCount(), 2u * (8 + 1));
    node->clear();
    node->drawQuadBezier(Vec2(0, 0), Vec2(5, 10), Vec2(10, 0), 4, Color4F::RED);
    EXPECT_EQ(node->getLineVertexCount(), 2u * 4);
    node->clear();
    node->drawSolidCircle(Vec2(50, 50), 10, 0, 8, Color4F::RED);
    EXPECT_EQ(node->getTriangleVertexCount(), 3u * 6);
}

}  // namespace
}  // namespace duroz2d

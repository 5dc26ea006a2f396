#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Animation.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"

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
        SpriteFrameCache::destroyInstance();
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

TEST_F(TwoDNodesTest, ASpriteOfAnImageFileTakesItsSize) {
    test::TempDir dir;
    std::vector<unsigned char> png = test::encodeSolidRgbaPng(4, 2, 255, 0, 0, 255);
    Sprite* sprite = Sprite::create(dir.write("red.png", std::string(png.begin(), png.end())));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    EXPECT_EQ(Sprite::create(dir.write("broken.png", "no image")), nullptr);
}

TEST_F(TwoDNodesTest, AFrameOffsetMovesTheRectangleInItsUntrimmedSize) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture(4, 4), Rect(0, 0, 2, 2), false, Vec2(1, 0), Size(6, 4));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(3, 1));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    sprite->setFlippedX(true);
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(1, 1));
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
}

TEST_F(TwoDNodesTest, FramesAreFoundByNameInTheCache) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture(4, 4), Rect(2, 2, 2, 2));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "corner.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("corner.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), Rect(2, 2, 2, 2));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
    Sprite* other = Sprite::createWithTexture(texture(4, 4, true, 6));
    other->setSpriteFrame("corner.png");
    EXPECT_EQ(other->getTexture(), frame->getTexture());
}

TEST_F(TwoDNodesTest, AFrameWithAMeshIsDrawnAsItsTriangles) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture(4, 4), Rect(0, 0, 4, 4));
    V3F_C4B_T2F_Quad quad;
    quad.bl.vertices = Vec3(0, 0, 0);
    quad.br.vertices = Vec3(4, 0, 0);
    quad.tl.vertices = Vec3(0, 4, 0);
    quad.tr.vertices = Vec3(1, 4, 0);
    PolygonInfo mesh;
    mesh.setQuad(&quad);
    frame->setPolygonInfo(mesh);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(100, 100);
    ASSERT_EQ(sprite->getPolygonInfo().getTrianglesCount(), 2u);
    sprite->setFlippedX(true);
    sprite->setColor(Color3B(0, 255, 0));
    sprite->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    EXPECT_EQ(renderer.getDrawnVertices(), 6);
    sprite->setTextureRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(sprite->getPolygonInfo().getTrianglesCount(), 0u);
}

TEST_F(TwoDNodesTest, ALabelsLettersOfOnePageShareADrawCall) {
    Label* label = Label::createWithSystemFont("Hi there", "DejaVu Sans", 24);
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->getLetterQuads().empty());
    label->setPosition(100, 100);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    EXPECT_EQ(renderer.getDrawnVertices(), static_cast<ptrdiff_t>(label->getLetterQuads().size() * 6));
}

TEST_F(TwoDNodesTest, AnEmptyLabelQueuesNothing) {
    Label* label = Label::createWithSystemFont("", "DejaVu Sans", 24);
    label->visit(&renderer, Mat4::IDENTITY, 0);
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

TEST_F(TwoDNodesTest, ABatchNodeDrawsItsSpritesInOneCallInZOrder) {
    Texture2D* sheet = texture(16, 16);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
    Sprite* high = Sprite::createWithTexture(sheet, Rect(0, 0, 8, 8));
    Sprite* low = Sprite::createWithTexture(sheet, Rect(8, 8, 8, 8));
    high->setPosition(100, 0);
    batch->addChild(high, 1);
    batch->addChild(low, 0);
    batch->addChild(Sprite::createWithTexture(texture(4, 4, true, 6)));
    ASSERT_EQ(batch->getChildrenCount(), 2);
    EXPECT_EQ(low->getAtlasIndex(), 0);
    EXPECT_EQ(high->getAtlasIndex(), 1);
    batch->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    // Quads in the batch node's space: the high sprite's centre at 100.
    const V3F_C4B_T2F_Quad& quad = batch->getTextureAtlas()->getQuads()[1];
    EXPECT_FLOAT_EQ(quad.bl.vertices.x, 96);
    EXPECT_FLOAT_EQ(quad.tr.vertices.x, 104);
    batch->removeChild(low, true);
    EXPECT_EQ(high->getAtlasIndex(), 0);
    EXPECT_EQ(low->getBatchNode(), nullptr);
    renderer.clearDrawStats();
    batch->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 1);
}

TEST_F(TwoDNodesTest, AMultiplexNeverShowsAReleasedLayerAgain) {
    Layer* first = Layer::create();
    Layer* second = Layer::create();
    Vector<Layer*> layers;
    layers.pushBack(first);
    LayerMultiplex* multiplex = LayerMultiplex::createWithArray(layers);
    multiplex->addLayer(second);
    multiplex->addLayer(nullptr);
    ASSERT_EQ(multiplex->getLayers().size(), 2);
    multiplex->switchToAndReleaseMe(1);
    EXPECT_EQ(second->getParent(), multiplex);
    EXPECT_EQ(first->getParent(), nullptr);
    multiplex->switchTo(0);
    EXPECT_EQ(multiplex->getEnabledLayer(), 1);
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

namespace duroz2d {
namespace {

// Frame animations and flips reach a sprite; a plain node only runs them.
TEST_F(TwoDNodesTest, AnimateShowsEachFrameAndFlipsTurnTheSprite) {
    Texture2D* sheet = texture(8, 4);
    SpriteFrame* first = SpriteFrame::createWithTexture(sheet, Rect(0, 0, 4, 4));
    SpriteFrame* second = SpriteFrame::createWithTexture(sheet, Rect(4, 0, 4, 4));
    Vector<SpriteFrame*> frames;
    frames.pushBack(first);
    frames.pushBack(second);
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.5f);
    Sprite* sprite = Sprite::createWithSpriteFrame(first);

    Animate* animate = Animate::create(animation);
    animate->startWithTarget(sprite);
    animate->step(0.0f);
    EXPECT_EQ(sprite->getSpriteFrame(), first);
    animate->step(0.6f);
    EXPECT_EQ(sprite->getSpriteFrame(), second);

    FlipX* flip = FlipX::create(true);
    flip->startWithTarget(sprite);
    flip->update(1.0f);
    EXPECT_TRUE(sprite->isFlippedX());

    Node* plain = Node::create();
    Animate* onPlain = Animate::create(animation);
    onPlain->startWithTarget(plain);
    onPlain->step(0.0f);
    onPlain->step(0.6f);  // nothing to show the frame on: it only keeps time
    EXPECT_EQ(sprite->getSpriteFrame(), second);
}

}  // namespace
}  // namespace duroz2d

#include <gtest/gtest.h>

#include "engine/2d/Node.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Renderer.h"
#include "nodes/VekDrawControlNode.h"
#include "nodes/VekHSLNode.h"
#include "nodes/VekShaderNode.h"
#include "tests/nodes/NodesFixture.h"

namespace duroz2d {
namespace brinmar {
namespace {

using HSLNodeTest = test::NodesFixture;

// A node that counts its refreshes.
class CountingHSLNode : public Node, public VekHSLNode {
public:
    static CountingHSLNode* create(bool stop = false) {
        auto* node = new CountingHSLNode();
        node->init();
        node->initHSL(stop);
        node->autorelease();
        return node;
    }
    void refreshHSL() override {
        ++refreshes;
        VekHSLNode::refreshHSL();
    }
    int refreshes = 0;
};

TEST_F(HSLNodeTest, EffectiveValuesWrapTheHueAndClampTheRest) {
    const struct {
        int16_t own, parent;
        float hue, percent;
    } cases[] = {
        {300, 120, 1.0f, 1.0f},    // 420 wraps to 60; 80 + 50 clamps at 100
        {-30, 0, 5.5f, -0.3f},     // 330
        {-360, 0, 0.0f, -1.0f},    // 0; -360 clamps at -100
        {80, 50, 130 / 60.0f, 1.0f},
        {-150, 0, 210 / 60.0f, -1.0f},
    };
    for (const auto& c : cases) {
        VekHSLNode node;
        node.initHSL(false);
        node.updateHSLParent(c.parent, c.parent, c.parent);
        node.setHValue(c.own);
        node.setSValue(c.own);
        node.setLValue(c.own);
        EXPECT_FLOAT_EQ(node.getEffectiveHue(), c.hue) << c.own << " under " << c.parent;
        EXPECT_FLOAT_EQ(node.getEffectiveSaturation(), c.percent) << c.own << " under " << c.parent;
        EXPECT_FLOAT_EQ(node.getEffectiveLightness(), c.percent) << c.own << " under " << c.parent;
        EXPECT_EQ(node.getHValue(), c.own) << "the getter gives the own value";
        EXPECT_TRUE(node.isHSLEnabled());
    }
}

TEST_F(HSLNodeTest, OnlyAChangeRefreshesThoughAParentUpdateAlwaysDoes) {
    CountingHSLNode* node = CountingHSLNode::create();
    node->setHValue(0);
    node->setAMode(0);
    EXPECT_EQ(node->refreshes, 0);
    EXPECT_FALSE(node->isHSLEnabled());
    node->setAMode(2);
    EXPECT_EQ(node->refreshes, 1);
    EXPECT_TRUE(node->isHSLEnabled()) << "an alpha mode alone tints";
    node->updateHSLParent(0, 0, 0);
    EXPECT_EQ(node->refreshes, 2);
}

TEST_F(HSLNodeTest, UniformsAreSetOnlyWhenTinted) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    VekHSLNode node;
    node.initHSL(false);
    node.applyHSLUniforms(state);
    EXPECT_EQ(state->getUniformCount(), 0);
    node.setLValue(50);
    node.applyHSLUniforms(state);
    EXPECT_EQ(state->getUniformCount(), 1);
}

TEST_F(HSLNodeTest, RecurSetHSLGoesAsDeepAsAskedAndStopsAtAStopper) {
    CountingHSLNode* root = CountingHSLNode::create();
    CountingHSLNode* child = CountingHSLNode::create();
    CountingHSLNode* grandchild = CountingHSLNode::create();
    CountingHSLNode* stopper = CountingHSLNode::create(true);
    CountingHSLNode* belowStopper = CountingHSLNode::create();
    root->addChild(child);
    child->addChild(grandchild);
    root->addChild(stopper);
    stopper->addChild(belowStopper);

    VekHSLNode::recurSetHSL(root, 60, 0, 0, 0);
    EXPECT_FLOAT_EQ(root->getEffectiveHue(), 1.0f);
    EXPECT_EQ(child->refreshes, 0) << "depth 0: the node alone";

    VekHSLNode::recurSetHSL(root, 120, 0, 0, 1);
    EXPECT_FLOAT_EQ(child->getEffectiveHue(), 2.0f);
    EXPECT_EQ(grandchild->refreshes, 0) << "depth 1: the node and its children";

    VekHSLNode::recurSetHSL(root, 180, 0, 0, 10);
    EXPECT_FLOAT_EQ(grandchild->getEffectiveHue(), 3.0f) << "the same values at every level";
    EXPECT_FLOAT_EQ(stopper->getEffectiveHue(), 3.0f) << "a stopper takes them";
    EXPECT_EQ(belowStopper->refreshes, 0) << "but keeps them from its subtree";
}

TEST_F(HSLNodeTest, TheContainerSendsItsSumsUnwrapped) {
    VekHSLNodeRGBA* container = VekHSLNodeRGBA::create();
    CountingHSLNode* child = CountingHSLNode::create();
    container->addChild(child);
    container->updateHSLParent(350, 0, 0);
    container->setHValue(30);
    // 380 arrives as the child's parent hue; the child wraps its own sum.
    EXPECT_FLOAT_EQ(child->getEffectiveHue(), 20 / 60.0f);
    child->setHValue(-20);
    EXPECT_FLOAT_EQ(child->getEffectiveHue(), 0.0f);
    EXPECT_TRUE(container->isCascadeOpacityEnabled());
}

TEST_F(HSLNodeTest, TheShaderNodeQuadHasItsCornersAndTransposedTextureCoordinates) {
    VekShaderNode* node = VekShaderNode::create("absent", Size(100, 50));
    ASSERT_NE(node, nullptr) << "a missing shader still makes the node";
    EXPECT_EQ(node->getGLProgram(), nullptr) << "which then draws nothing";
    node->setPositionZ(3);
    node->onDraw(Mat4::IDENTITY, 0);
    const Vec2 corners[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    const Vec2 texCoords[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(node->getCorners()[i], corners[i]) << i;
        EXPECT_EQ(node->getTexCoords()[i], texCoords[i]) << i;
        EXPECT_FLOAT_EQ(node->getVertices()[i].z, 3.0f) << "the position Z in every vertex";
    }
    node->setOpacity(51);
    node->setColor(Color3B(255, 0, 255));
    EXPECT_FLOAT_EQ(node->getColors()[0].r, 255 * 51 / 65535.0f) << "premultiplied by the opacity";
    EXPECT_FLOAT_EQ(node->getColors()[0].g, 0.0f);
    EXPECT_FLOAT_EQ(node->getColors()[0].a, 0.2f);
}

// Records whether the depth test was on when the renderer reached it.
class DepthProbe : public Node {
public:
    static DepthProbe* create() { return initAndAutorelease(new DepthProbe()); }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _command.init(getGlobalZOrder(), transform, flags);
        _command.func = [this, renderer] { depthWhenDrawn = renderer->getDepthTest() ? 1 : 0; };
        renderer->addCommand(&_command);
    }
    int depthWhenDrawn = -1;

private:
    CustomCommand _command;
};

TEST_F(HSLNodeTest, ADrawControlNodeSwitchesTheDepthTestAroundItsChildrenOnly) {
    Renderer renderer;
    VekDrawControlNode* empty = VekDrawControlNode::create(true);
    empty->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_FALSE(renderer.getDepthTest()) << "no children: no commands";

    VekDrawControlNode* control = VekDrawControlNode::create(true);
    DepthProbe* inside = DepthProbe::create();
    control->addChild(inside);
    DepthProbe* after = DepthProbe::create();
    control->visit(&renderer, Mat4::IDENTITY, 0);
    after->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(inside->depthWhenDrawn, 1) << "on for the children";
    EXPECT_EQ(after->depthWhenDrawn, 0) << "off after the group";
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

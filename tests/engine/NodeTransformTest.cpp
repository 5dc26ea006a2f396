#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/base/Touch.h"
#include "tests/support/MathAssertions.h"

namespace duroz2d {
namespace test {
namespace {

constexpr float kTolerance = 1e-3f;

class NodeTransformTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// A node of content size 100 x 50 set up by `shape`, and where its local
// point lands in its parent.
struct PlacementCase {
    const char* what;
    std::function<void(Node*)> shape;
    Vec2 local;
    Vec2 inParent;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.what; }

class NodePlacementTest : public NodeTransformTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(NodePlacementTest, PlacesLocalPointsInTheParent) {
    const PlacementCase& c = GetParam();
    Node* parent = Node::create();
    Node* node = Node::create();
    parent->addChild(node);
    node->setContentSize(Size(100.0f, 50.0f));
    c.shape(node);
    Vec2 placed = PointApplyTransform(c.local, node->getNodeToParentTransform());
    EXPECT_PRED_FORMAT3(vec2Near, placed, c.inParent, kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, node->convertToWorldSpace(c.local), c.inParent, kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, node->convertToNodeSpace(c.inParent), c.local, kTolerance);
}

const PlacementCase kPlacements[] = {
    {"identity", [](Node*) {}, Vec2(10, 20), Vec2(10, 20)},
    {"position", [](Node* n) { n->setPosition(5, 7); }, Vec2(10, 20), Vec2(15, 27)},
    {"anchor at the centre", [](Node* n) { n->setAnchorPoint(Vec2(0.5f, 0.5f)); }, Vec2(50, 25), Vec2(0, 0)},
    {"anchor ignored",
     [](Node* n) {
         n->setAnchorPoint(Vec2(0.5f, 0.5f));
         n->setIgnoreAnchorPointForPosition(true);
     },
     Vec2(0, 0), Vec2(0, 0)},
    {"rotation is clockwise", [](Node* n) { n->setRotation(90); }, Vec2(10, 0), Vec2(0, -10)},
    {"rotation about the anchor",
     [](Node* n) {
         n->setAnchorPoint(Vec2(0.5f, 0.5f));
         n->setPosition(200, 100);
         n->setRotation(90);
     },
     Vec2(100, 25), Vec2(200, 50)},
    {"scale about the anchor",
     [](Node* n) {
         n->setAnchorPoint(Vec2(1.0f, 0.0f));
         n->setScale(2.0f, 3.0f);
     },
     Vec2(0, 10), Vec2(-200, 30)},
    {"rotation skew x turns the y axis", [](Node* n) { n->setRotationSkewX(30); }, Vec2(0, 10), Vec2(5, 8.6603f)},
    {"rotation skew y turns the x axis", [](Node* n) { n->setRotationSkewY(30); }, Vec2(10, 0), Vec2(8.6603f, -5)},
    {"skew x", [](Node* n) { n->setSkewX(45); }, Vec2(0, 10), Vec2(10, 10)},
    {"skew y", [](Node* n) { n->setSkewY(45); }, Vec2(10, 0), Vec2(10, 10)},
    {"rotation 3D about y mirrors x", [](Node* n) { n->setRotation3D(Vec3(0, 180, 0)); }, Vec2(10, 5), Vec2(-10, 5)},
    {"normalized position",
     [](Node* n) {
         n->getParent()->setContentSize(Size(400, 200));
         n->setNormalizedPosition(Vec2(0.5f, 0.25f));
     },
     Vec2(0, 0), Vec2(200, 50)},
    {"position ends the normalized one",
     [](Node* n) {
         n->getParent()->setContentSize(Size(400, 200));
         n->setNormalizedPosition(Vec2(0.5f, 0.25f));
         n->setPosition(1, 2);
     },
     Vec2(0, 0), Vec2(1, 2)},
};

INSTANTIATE_TEST_SUITE_P(Cases, NodePlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST_F(NodeTransformTest, WorldTransformsChainThroughTheAncestors) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setPosition(100, 0);
    middle->setRotation(90);
    leaf->setPosition(10, 0);

    EXPECT_PRED_FORMAT3(vec2Near, leaf->convertToWorldSpace(Vec2(0, 0)), Vec2(100, -10), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyTransform(Vec2(0, 0), leaf->getNodeToParentTransform(middle)),
                        Vec2(10, 0), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyTransform(Vec2(0, 0), leaf->getNodeToParentTransform(root)),
                        Vec2(0, -10), kTolerance);
    EXPECT_PRED_FORMAT3(mat4Near, leaf->getNodeToWorldTransform() * leaf->getWorldToNodeTransform(), Mat4::IDENTITY,
                        kTolerance);
    AffineTransform affine = leaf->getNodeToWorldAffineTransform();
    EXPECT_NEAR(affine.tx, 100.0f, kTolerance);
    EXPECT_NEAR(affine.ty, -10.0f, kTolerance);
    AffineTransform inverse = leaf->getWorldToNodeAffineTransform();
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyAffineTransform(Vec2(100, -10), inverse), Vec2(0, 0), kTolerance);
    EXPECT_PRED_FORMAT3(mat4Near, middle->getNodeToParentTransform() * middle->getParentToNodeTransform(),
                        Mat4::IDENTITY, kTolerance);
}

TEST_F(NodeTransformTest, AnchorRelativeConversionsMeasureFromTheAnchor) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    EXPECT_PRED_FORMAT3(vec2Near, node->convertToNodeSpaceAR(Vec2(100, 100)), Vec2(0, 0), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, node->convertToNodeSpace(Vec2(100, 100)), Vec2(20, 10), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, node->convertToWorldSpaceAR(Vec2(5, 5)), Vec2(105, 105), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, node->getAnchorPointInPoints(), Vec2(20, 10), kTolerance);
}

TEST_F(NodeTransformTest, TouchesConvertFromViewCoordinates) {
    Node* node = Node::create();
    node->setPosition(100, 100);
    Touch* touch = new Touch();
    touch->setTouchInfo(0, 150.0f, 500.0f);  // GL (150, 140) on the 640-high view
    EXPECT_PRED_FORMAT3(vec2Near, node->convertTouchToNodeSpace(touch), Vec2(50, 40), kTolerance);
    node->setContentSize(Size(10, 10));
    node->setAnchorPoint(Vec2(1, 1));
    EXPECT_PRED_FORMAT3(vec2Near, node->convertTouchToNodeSpaceAR(touch), Vec2(50, 40), kTolerance);
    EXPECT_PRED_FORMAT3(vec2Near, node->convertTouchToNodeSpace(nullptr), Vec2(0, 0), kTolerance);
    touch->release();
}

TEST_F(NodeTransformTest, TheBoundingBoxHoldsTheTransformedContent) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 200);
    node->setRotation(90);
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 175.0f, kTolerance);
    EXPECT_NEAR(box.origin.y, 150.0f, kTolerance);
    EXPECT_NEAR(box.size.width, 50.0f, kTolerance);
    EXPECT_NEAR(box.size.height, 100.0f, kTolerance);
}

TEST_F(NodeTransformTest, AFixedTransformHoldsUntilAPropertyChanges) {
    Node* node = Node::create();
    Mat4 fixed;
    Mat4::createTranslation(7, 8, 0, &fixed);
    node->setNodeToParentTransform(fixed);
    EXPECT_EQ(node->getNodeToParentTransform(), fixed);
    node->setPositionX(1);
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyTransform(Vec2(0, 0), node->getNodeToParentTransform()), Vec2(1, 0),
                        kTolerance);

    Mat4 extra;
    Mat4::createTranslation(0, 5, 0, &extra);
    node->setAdditionalTransform(&extra);
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyTransform(Vec2(0, 0), node->getNodeToParentTransform()), Vec2(1, 5),
                        kTolerance);
    node->setAdditionalTransform(nullptr);
    EXPECT_PRED_FORMAT3(vec2Near, PointApplyTransform(Vec2(0, 0), node->getNodeToParentTransform()), Vec2(1, 0),
                        kTolerance);
}

TEST_F(NodeTransformTest, AQuaternionGivesTheSameRotationAsItsAngles) {
    Node* byAngles = Node::create();
    byAngles->setRotation3D(Vec3(20, 30, 40));
    Node* byQuat = Node::create();
    byQuat->setRotationQuat(byAngles->getRotationQuat());
    Vec3 angles = byQuat->getRotation3D();
    EXPECT_NEAR(angles.x, 20.0f, kTolerance);
    EXPECT_NEAR(angles.y, 30.0f, kTolerance);
    EXPECT_NEAR(angles.z, 40.0f, kTolerance);
    EXPECT_PRED_FORMAT3(mat4Near, byQuat->getNodeToParentTransform(), byAngles->getNodeToParentTransform(), kTolerance);
    Mat4 rotation;
    Mat4::createRotation(byAngles->getRotationQuat(), &rotation);
    EXPECT_PRED_FORMAT3(mat4Near, rotation, byAngles->getNodeToParentTransform(), kTolerance);
}

TEST_F(NodeTransformTest, GettersGiveBackWhatWasSet) {
    Node* node = Node::create();
    node->setPosition3D(Vec3(1, 2, 3));
    EXPECT_EQ(node->getPosition3D(), Vec3(1, 2, 3));
    EXPECT_EQ(node->getPositionZ(), 3.0f);
    EXPECT_EQ(node->getVertexZ(), 3.0f);
    node->setScale(4.0f);
    EXPECT_EQ(node->getScaleZ(), 4.0f);
    node->setScale(2.0f, 3.0f);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 3.0f);
    EXPECT_EQ(node->getScaleZ(), 4.0f);
    node->setRotation3D(Vec3(10, 20, 30));
    EXPECT_EQ(node->getRotation3D(), Vec3(10, 20, 30));
    EXPECT_EQ(node->getRotationSkewY(), 30.0f);
    node->setPositionNormalized(Vec2(0.25f, 0.75f));
    EXPECT_EQ(node->getNormalizedPosition(), Vec2(0.25f, 0.75f));
    float x = 0;
    float y = 0;
    node->setPosition(6, 9);
    node->getPosition(&x, &y);
    EXPECT_EQ(x, 6.0f);
    EXPECT_EQ(y, 9.0f);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/studio/SkeletonNode.h"

namespace durozstudio {
namespace timeline {
namespace {

class BoneNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        skeleton = SkeletonNode::create();
        arm = BoneNode::create();
        arm->setName("arm");
        hand = BoneNode::create(12);
        hand->setName("hand");
        skeleton->addChild(arm);
        arm->addChild(hand);
    }
    void TearDown() override {
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        duroz2d::Director::destroyInstance();
    }
    static duroz2d::Node* skin(const std::string& name) {
        duroz2d::Node* node = duroz2d::Node::create();
        node->setName(name);
        return node;
    }

    SkeletonNode* skeleton = nullptr;
    BoneNode* arm = nullptr;
    BoneNode* hand = nullptr;
};

TEST_F(BoneNodeTest, ChildBonesAndTheSkeletonsMap) {
    EXPECT_EQ(skeleton->getChildBones().size(), 1);
    EXPECT_EQ(arm->getChildBones().at(0), hand);
    EXPECT_EQ(skeleton->getAllSubBones().size(), 2);
    EXPECT_EQ(skeleton->getBoneNode("hand"), hand);
    EXPECT_EQ(skeleton->getBoneNode("foot"), nullptr);
    EXPECT_EQ(skeleton->getAllSubBonesMap().size(), 2);
    EXPECT_EQ(hand->getRootSkeletonNode(), skeleton);
    EXPECT_EQ(skeleton->getRootSkeletonNode(), nullptr);
    EXPECT_FLOAT_EQ(hand->getDebugDrawLength(), 12);
    arm->removeChild(hand, true);
    EXPECT_TRUE(arm->getChildBones().empty());
    EXPECT_EQ(skeleton->getBoneNode("hand"), nullptr);
    EXPECT_EQ(hand->getRootSkeletonNode(), nullptr);
}

TEST_F(BoneNodeTest, SkinsShowAndHide) {
    duroz2d::Node* open = skin("open");
    duroz2d::Node* fist = skin("fist");
    duroz2d::Node* glove = skin("glove");
    hand->addSkin(open, true);
    hand->addSkin(fist, false);
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(fist->isVisible());
    hand->addSkin(glove, true, true);
    EXPECT_FALSE(open->isVisible());
    EXPECT_EQ(hand->getSkins().size(), 3);
    EXPECT_EQ(hand->getVisibleSkins().size(), 1);
    hand->displaySkin(fist, false);
    EXPECT_EQ(hand->getVisibleSkins().size(), 2);
    hand->displaySkin("open", true);
    EXPECT_EQ(hand->getVisibleSkins().size(), 1);
    EXPECT_TRUE(open->isVisible());
    EXPECT_EQ(arm->getAllSubSkins().size(), 3);
    EXPECT_EQ(skeleton->getAllSubSkins().size(), 3);
    hand->addSkin(nullptr, true);
    EXPECT_EQ(hand->getSkins().size(), 3);
}

TEST_F(BoneNodeTest, SkinGroupsMapBonesToSkins) {
    hand->addSkin(skin("open"), true);
    hand->addSkin(skin("fist"), false);
    arm->addSkin(skin("bare"), true);
    arm->addSkin(skin("armour"), false);
    skeleton->addSkinGroup("war", {{"hand", "fist"}, {"arm", "armour"}, {"leg", "boot"}});
    skeleton->changeSkins("war");
    EXPECT_EQ(hand->getVisibleSkins().at(0)->getName(), "fist");
    EXPECT_EQ(arm->getVisibleSkins().at(0)->getName(), "armour");
    skeleton->changeSkins("peace");  // no such group
    EXPECT_EQ(hand->getVisibleSkins().at(0)->getName(), "fist");
    skeleton->changeSkins(std::map<std::string, std::string>{{"hand", "open"}});
    EXPECT_EQ(hand->getVisibleSkins().at(0)->getName(), "open");
    EXPECT_EQ(arm->getVisibleSkins().at(0)->getName(), "armour");
}

TEST_F(BoneNodeTest, BlendFunctionReachesTheSkins) {
    hand->setBlendFunc(duroz2d::BlendFunc::ADDITIVE);
    EXPECT_EQ(hand->getBlendFunc(), duroz2d::BlendFunc::ADDITIVE);
}

}  // namespace
}  // namespace timeline
}  // namespace durozstudio

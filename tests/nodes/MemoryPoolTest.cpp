// The pool's round trips: nodes, sprites, particle nodes and actions given
// back by collectNode and handed out again, the stacks' growth, and tags
// on objects of another class.
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "nodes/MemoryPool.h"
#include "nodes/VekParticleNode.h"
#include "nodes/VekSprite.h"
#include "tests/nodes/NodesFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"

namespace duroz2d {
namespace brinmar {
namespace {

class MemoryPoolTest : public test::NodesFixture {
protected:
    MemoryPoolTest() {
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(texture(16, 16), Rect(0, 0, 16, 16)), "icon.png");
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(texture(8, 4, 6), Rect(0, 0, 8, 4)), "bar.png");
        _parent = Node::create();
        _parent->retain();
    }
    ~MemoryPoolTest() override {
        // A node with a running action is held by the action manager, which
        // it holds in turn: the actions stop before the parent goes.
        _parent->cleanup();
        _parent->release();
        VekParticleNode::removeCachedJsonFile();
    }

    MemoryPool _pool;
    Node* _parent = nullptr;
};

TEST_F(MemoryPoolTest, APooledNodeGivesBackItsPooledChildrenAndDropsTheOthers) {
    Node* node = _pool.createNode();
    VekSprite* sprite = _pool.createSprite("icon.png");
    ASSERT_NE(sprite, nullptr);
    Node* stranger = Node::create();
    node->addChild(sprite);
    node->addChild(stranger);
    _parent->addChild(node);

    _pool.collectNode(node, true);
    EXPECT_EQ(_pool.heldCount(MemoryPool::NODE), 1);
    EXPECT_EQ(_pool.heldCount(MemoryPool::SPRITE), 1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0);
    EXPECT_EQ(stranger->getParent(), nullptr) << "an unpooled child is only removed";

    _pool.collectNode(node, true);
    EXPECT_EQ(_pool.heldCount(MemoryPool::NODE), 1) << "given back twice, held once";
    EXPECT_EQ(_pool.createNode(), node);
    EXPECT_NE(_pool.createNode(), node);
    EXPECT_EQ(_pool.createSprite("bar.png"), sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4)) << "the reused sprite shows the new frame";
    EXPECT_EQ(sprite->getTag(), MemoryPool::kSpriteTag);
}

TEST_F(MemoryPoolTest, APooledNodeComesBackLikeANewOne) {
    Node* node = _pool.createNode();
    node->setPosition(Vec2(30, 40));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setContentSize(Size(5, 5));
    node->setScale(3);
    node->setRotation(45);
    node->setVisible(false);
    node->setOpacity(10);
    node->setColor(Color3B(1, 2, 3));
    node->setGlobalZOrder(4);
    _parent->addChild(node, 7);
    _pool.collectNode(node, true);

    Node* again = _pool.createNode();
    ASSERT_EQ(again, node);
    EXPECT_EQ(again->getPosition(), Vec2::ZERO);
    EXPECT_EQ(again->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(again->getContentSize(), Size::ZERO);
    EXPECT_FLOAT_EQ(again->getScaleX(), 1);
    EXPECT_FLOAT_EQ(again->getRotation(), 0);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_EQ(again->getColor(), Color3B::WHITE);
    EXPECT_FLOAT_EQ(again->getGlobalZOrder(), 0);
    EXPECT_EQ(again->getLocalZOrder(), 0);
    EXPECT_EQ(again->getTag(), MemoryPool::kNodeTag);
}

TEST_F(MemoryPoolTest, ANodesPooledSequenceGoesBackWithItsChildren) {
    Node* node = _pool.createNode();
    _parent->addChild(node);
    ActionSequence* sequence = _pool.createSequence(2);
    FadeTo* fade = _pool.createFadeTo(1, 0);
    DelayTime* delay = _pool.createDelay(1);
    sequence->addChildAction(fade);
    sequence->addChildAction(delay);
    sequence->ready();
    node->runAction(sequence);
    node->runAction(MoveBy::create(1, Vec2(1, 1)));

    _pool.collectNode(node, true);
    EXPECT_EQ(_pool.heldCount(MemoryPool::SEQUENCE), 1);
    EXPECT_EQ(_pool.heldCount(MemoryPool::FADE_TO), 1);
    EXPECT_EQ(_pool.heldCount(MemoryPool::DELAY), 1);
    EXPECT_EQ(sequence->getChildActions(), nullptr) << "emptied";
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node), 0)
        << "removed with cleanup, the node runs nothing";

    ActionSequence* reused = _pool.createSequence(1);
    EXPECT_EQ(reused, sequence);
    EXPECT_FLOAT_EQ(reused->getDuration(), 0);
    FadeTo* again = _pool.createFadeTo(0.5f, 128);
    EXPECT_EQ(again, fade);
    EXPECT_FLOAT_EQ(again->getDuration(), 0.5f);
    EXPECT_EQ(again->getTag(), MemoryPool::kActionTagBase);
}

TEST_F(MemoryPoolTest, ActionStacksGrowToTwiceTheirCapacityPlusTwo) {
    EXPECT_EQ(_pool.capacityOf(MemoryPool::SHOW), 1);
    EXPECT_EQ(_pool.capacityOf(MemoryPool::SPRITE), 500);
    EXPECT_EQ(_pool.capacityOf(MemoryPool::PARTICLE_NODE), 100);
    Node* node = Node::create();
    _parent->addChild(node);
    const int capacities[] = {1, 4, 4, 4, 10};
    for (int n = 1; n <= 5; ++n) {
        Show* shown = Show::create();
        shown->setTag(MemoryPool::kActionTagBase + (MemoryPool::SHOW - MemoryPool::FADE_TO));
        node->runAction(shown);
        _pool.collectNode(node, false);
        node->stopAllActions();
        EXPECT_EQ(_pool.capacityOf(MemoryPool::SHOW), capacities[n - 1]) << n;
    }
}

TEST_F(MemoryPoolTest, ATagSendsAnObjectToItsStackOnlyWhenTheClassMatches) {
    Sprite* engineSprite = Sprite::create();
    engineSprite->setTag(MemoryPool::kSpriteTag);
    Node* plain = Node::create();
    plain->setTag(MemoryPool::kParticleNodeTag);
    VekSprite* sprite = VekSprite::create("icon.png");
    sprite->setTag(MemoryPool::kNodeTag);
    for (Node* node : {static_cast<Node*>(engineSprite), plain, static_cast<Node*>(sprite)}) {
        _parent->addChild(node);
        _pool.collectNode(node, true);
        EXPECT_EQ(node->getParent(), nullptr);
    }
    for (int stack = MemoryPool::SPRITE; stack < MemoryPool::STACK_COUNT; ++stack) {
        EXPECT_EQ(_pool.heldCount(static_cast<MemoryPool::StackId>(stack)), 0) << stack;
    }

    // A MoveTo tagged as a MoveBy, a FadeOut as a FadeTo: left alone.
    Node* node = Node::create();
    _parent->addChild(node);
    MoveTo* moveTo = MoveTo::create(1, Vec2(1, 1));
    moveTo->setTag(MemoryPool::kActionTagBase + (MemoryPool::MOVE_BY - MemoryPool::FADE_TO));
    FadeOut* fadeOut = FadeOut::create(1);
    fadeOut->setTag(MemoryPool::kActionTagBase);
    node->runAction(moveTo);
    node->runAction(fadeOut);
    _pool.collectNode(node, false);
    EXPECT_EQ(_pool.heldCount(MemoryPool::MOVE_BY), 0);
    EXPECT_EQ(_pool.heldCount(MemoryPool::FADE_TO), 0);
    _pool.collectNode(nullptr, true);
}

TEST_F(MemoryPoolTest, AReusedSpriteLooksForTheFrameThenTheImage) {
    test::TempDir dir;
    const auto png = test::encodeSolidRgbaPng(6, 3, 0, 0, 255, 255);
    dir.write("ui/wide.png", std::string(png.begin(), png.end()));
    VekSprite* sprite = _pool.createSprite("ui/icon.png");
    ASSERT_NE(sprite, nullptr);
    _pool.collectSprite(sprite, false);

    EXPECT_EQ(_pool.createSprite(dir.path() + "ui/wide.png"), sprite) << "no frame wide.png: the image";
    EXPECT_EQ(sprite->getContentSize(), Size(6, 3));
    _pool.collectSprite(sprite, false);
    EXPECT_EQ(_pool.createSprite(dir.path() + "ui/absent.png"), nullptr);
    EXPECT_EQ(_pool.heldCount(MemoryPool::SPRITE), 1) << "the sprite went back";
    EXPECT_EQ(_pool.createSprite("elsewhere/icon.png"), sprite) << "the frame by the name's last part";
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
}

TEST_F(MemoryPoolTest, AParticleNodeIsReusedWithAnotherFile) {
    test::TempDir dir;
    const auto png = test::encodeSolidRgbaPng(4, 4, 255, 255, 255, 255);
    const std::string image = dir.write("p.png", std::string(png.begin(), png.end()));
    const std::string small = dir.write("small.json", "{\"img\": \"" + image + "\", \"max\": 3}");
    const std::string large = dir.write("large.json", "{\"img\": \"" + image + "\", \"max\": 30}");
    VekParticleNode* node = _pool.createParticleNode(small, 0, -1);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getTag(), MemoryPool::kParticleNodeTag);
    node->setPosition(Vec2(9, 9));
    node->addChild(Node::create());
    _parent->addChild(node);
    _pool.collectNode(node, true);
    EXPECT_EQ(_pool.heldCount(MemoryPool::PARTICLE_NODE), 1);
    EXPECT_EQ(node->getChildrenCount(), 0);

    VekParticleNode* again = _pool.createParticleNode(large, 0, -1);
    ASSERT_EQ(again, node);
    EXPECT_EQ(again->getTotalParticles(), 30);
    EXPECT_EQ(again->getPosition(), Vec2::ZERO);
}

TEST_F(MemoryPoolTest, TheSingletonLivesUntilDestroyed) {
    MemoryPool* pool = MemoryPool::getInstance();
    EXPECT_EQ(MemoryPool::getInstance(), pool);
    pool->collectNode(pool->createNode(), false);
    MemoryPool::destroyInstance();
    MemoryPool::destroyInstance();
    EXPECT_EQ(MemoryPool::getInstance()->heldCount(MemoryPool::NODE), 0) << "a new, empty pool";
    MemoryPool::destroyInstance();
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

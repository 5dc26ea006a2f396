// The effect maker: action trees from JSON descriptions, what it refuses,
// and groups of a game-effect file put under a node.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Animation.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "nodes/CustomActions.h"
#include "nodes/EasyJson.h"
#include "nodes/EffectMaker.h"
#include "nodes/VekParticleNode.h"
#include "nodes/VekSprite.h"
#include "tests/nodes/NodesFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"

namespace duroz2d {
namespace brinmar {
namespace {

struct TreeDeleter {
    void operator()(EasyJson::JsonObject* tree) const { EasyJson::freeTree(tree); }
};

// The action of a description, its tree freed.
Action* build(const char* text) {
    const std::unique_ptr<EasyJson::JsonObject, TreeDeleter> tree(EasyJson::parse(text));
    return EffectMaker::buildAction(tree.get());
}

class EffectMakerTest : public test::NodesFixture {
protected:
    EffectMakerTest() {
        Texture2D* sheet = texture(64, 64);
        for (int i = 0; i < 10; ++i) {
            SpriteFrameCache::getInstance()->addSpriteFrame(
                SpriteFrame::createWithTexture(sheet, Rect(static_cast<float>(i), 0, 6, 6)),
                "run" + std::to_string(i) + ".png");
        }
        _parent = Node::create();
        _parent->retain();
    }
    ~EffectMakerTest() override {
        // A node with a running action is held by the action manager, which
        // it holds in turn: the actions stop before the parent goes.
        _parent->cleanup();
        _parent->release();
        VekParticleNode::removeCachedJsonFile();
    }

    Node* _parent = nullptr;
};

TEST_F(EffectMakerTest, DescriptionsBuildTheirActions) {
    struct Case {
        const char* text;
        float duration;
    };
    const Case cases[] = {
        {R"(["sequence", [["fadeOut", 0.5], ["delay", 1], ["fadeIn", 0.5]]])", 2},
        {R"(["spawn", [["moveBy", 1, 10, 0], ["scaleTo", 3, 2, 2]]])", 3},
        {R"(["repeat", ["rotateBy", 1, 90], 3])", 3},
        {R"(["easeIn", ["moveTo", 2, 5, 5], 2])", 2},
        {R"(["easeBackInOut", ["skewBy", 0.5, 10, 0]])", 0.5f},
        {R"(["tintto", 1, [300, 0, 0]])", 1},
        {R"(["bezierTo", 1.5, [0, 0, 10, 10, 20, 0]])", 1.5f},
        {R"(["shake", 0.25, 4, 4])", 0.25f},
        {R"(["blink", 1, 3])", 1},
        {R"("hide")", 0},
    };
    for (const Case& c : cases) {
        auto* action = dynamic_cast<FiniteTimeAction*>(build(c.text));
        ASSERT_NE(action, nullptr) << c.text;
        EXPECT_FLOAT_EQ(action->getDuration(), c.duration) << c.text;
    }
    EXPECT_NE(dynamic_cast<RepeatForever*>(build(R"(["repeat", ["rotateBy", 1, 90]])")), nullptr);
    // An instant action repeated as often as a file may ask runs it that
    // often in one frame: the counts, nested ones multiplied, are bounded.
    Node* node = Node::create();
    _parent->addChild(node);
    _parent->onEnter();
    node->runAction(build(R"(["repeat", ["hide"], 2000000000])"));
    node->runAction(build(R"(["repeat", ["repeat", ["repeat", ["show"], 90000], 90000], 90000])"));
    for (int frame = 0; frame < 2; ++frame) {
        Director::getInstance()->getActionManager()->update(0.1f);
    }
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node), 0);
    _parent->onExit();
    EXPECT_NE(dynamic_cast<EaseSineIn*>(build(R"(["easeSineIn", ["fadeTo", 1, 128]])")), nullptr);

    auto* cleanup = dynamic_cast<ActionRemove*>(build(R"(["remove", 0])"));
    auto* keep = dynamic_cast<ActionRemove*>(build(R"(["remove", 0, false])"));
    ASSERT_NE(cleanup, nullptr);
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(cleanup->isCleanup());
    EXPECT_FALSE(keep->isCleanup());
}

TEST_F(EffectMakerTest, AnAnimationTakesTheCachedFramesOfItsPrefix) {
    auto* animate = dynamic_cast<Animate*>(build(R"(["animate", 1, "run", 4])"));
    ASSERT_NE(animate, nullptr);
    const Animation* animation = animate->getAnimation();
    ASSERT_EQ(animation->getFrames().size(), 4);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.25f);
    EXPECT_EQ(animation->getFrames().at(3)->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("run3.png"));

    auto* picked = dynamic_cast<Animate*>(build(R"(["animate", 1, "run", [9, 2, 44]])"));
    ASSERT_NE(picked, nullptr);
    ASSERT_EQ(picked->getAnimation()->getFrames().size(), 2) << "frame 44 is not cached";
    EXPECT_FLOAT_EQ(picked->getAnimation()->getDelayPerUnit(), 0.5f);
}

TEST_F(EffectMakerTest, AnUnknownNameAnywhereBuildsNothing) {
    const char* refused[] = {
        R"(["nope", 1])",
        R"(["sequence", [["fadeOut", 1], ["nope"]]])",
        R"(["spawn", [["nope"], ["fadeOut", 1]]])",
        R"(["sequence", []])",
        R"(["spawn"])",
        R"(["easeIn", ["nope", 1], 2])",
        R"(["easeSineOut", ["hide"]])",
        R"(["repeat", ["nope"], 2])",
        R"(["repeat", ["nope"]])",
        R"([1, 2])",
        R"({"a": 1})",
    };
    for (const char* text : refused) {
        EXPECT_EQ(build(text), nullptr) << text;
    }
    EXPECT_EQ(EffectMaker::buildAction(nullptr), nullptr);
}

TEST_F(EffectMakerTest, RegisteredActionsRunByIdAndOtherIdsDoNothing) {
    EffectMaker* maker = EffectMaker::getInstance();
    const int id = maker->registerAction(R"(["moveBy", 1, 10, 0])");
    EXPECT_GE(id, 1);
    EXPECT_EQ(maker->registerAction(R"(["nope"])"), id + 1);
    ActionManager* manager = Director::getInstance()->getActionManager();
    Node* node = Node::create();
    _parent->addChild(node);
    _parent->onEnter();  // on stage: its actions run
    for (int other : {0, -1, id + 1, id + 50}) {
        maker->runActionById(node, other);
    }
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0);
    maker->runActionById(node, id);
    maker->runAction(node, R"(["fadeOut", 1])");
    maker->runAction(node, R"(["fadeOut", 1)");
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 2);
    for (int frame = 0; frame < 3; ++frame) {
        manager->update(1.0f);  // the first frame starts the clock
    }
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getOpacity(), 0);
    _parent->onExit();
    EffectMaker::destroyInstance();
    EXPECT_EQ(EffectMaker::getInstance()->registerAction("[]"), id + 2) << "registrations outlive the singleton";
}

TEST_F(EffectMakerTest, AGroupPutsItsItemsUnderTheParent) {
    test::TempDir dir;
    const auto png = test::encodeSolidRgbaPng(10, 10, 255, 255, 255, 255);
    const std::string image = dir.write("star.png", std::string(png.begin(), png.end()));
    const std::string particles = dir.write("p.json", "{\"img\": \"" + image + "\", \"max\": 5}");
    const std::string effects = dir.write("fx.json", R"({
        "hit": [
            {"type": "image", "resPath": ")" + image + R"(", "id": "star", "x": 5, "y": 6, "z": 2, "sx": 20, "sy": 30,
             "scaleY": 2},
            {"sx": 99, "type": "animate", "name": "run", "beginNum": 5, "frames": 4, "time": 1, "isRepeat": true,
             "resPath": "ignored.png", "params": {"opacity": 128, "color": [255, 0, 0]}, "gz": 3},
            {"type": "particle", "resPath": ")" + particles + R"(", "d": -1, "positionType": 0, "sizeX": 4,
             "action": ["fadeOut", 1], "blend": [1, 771], "visible": false},
            {"type": "image", "resPath": "missing.png"}
        ],
        "empty": []
    })");
    EffectMaker* maker = EffectMaker::getInstance();
    const int id = maker->registerGameEffect(effects);
    ASSERT_GT(id, 0);
    EXPECT_EQ(maker->registerGameEffect(effects), id);
    EXPECT_EQ(maker->registerGameEffect(dir.path() + "absent.json"), 0);
    EXPECT_EQ(maker->registerGameEffect(dir.write("broken.json", "[1, 2]")), 0);

    maker->addGameEffect(_parent, id, "hit", 100, 200, 10);
    maker->addGameEffect(_parent, id, "nope", 0, 0, 0);
    maker->addGameEffect(_parent, id + 100, "hit", 0, 0, 0);
    ASSERT_EQ(_parent->getChildrenCount(), 3) << "the missing image makes no node";

    Node* star = _parent->getChildByName("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getPosition(), Vec2(105, 206));
    EXPECT_EQ(star->getLocalZOrder(), 12);
    EXPECT_EQ(star->getAnchorPoint(), Vec2(0.5f, 0.5f)) << "centred without ax, ay";
    EXPECT_EQ(star->getOpacity(), 255);
    EXPECT_FLOAT_EQ(star->getGlobalZOrder(), 0);
    EXPECT_FLOAT_EQ(star->getScaleX(), 2) << "scaled to the content size 20 x 30";
    EXPECT_FLOAT_EQ(star->getScaleY(), 6) << "times the item's own scale";

    auto* runner = dynamic_cast<VekSprite*>(_parent->getChildren().at(1));
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("run5.png"));
    EXPECT_EQ(runner->getOpacity(), 128);
    EXPECT_EQ(runner->getColor(), Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(runner->getGlobalZOrder(), 3);
    EXPECT_FLOAT_EQ(runner->getScaleX(), 1) << "the image key before type is ignored";
    auto* repeat = dynamic_cast<RepeatForever*>(
        Director::getInstance()->getActionManager()->getActionsOfTarget(runner).at(0));
    ASSERT_NE(repeat, nullptr);
    const auto* animate = dynamic_cast<const Animate*>(repeat->getInnerAction());
    ASSERT_NE(animate, nullptr);
    ASSERT_EQ(animate->getAnimation()->getFrames().size(), 4);
    EXPECT_EQ(animate->getAnimation()->getFrames().at(3)->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("run8.png"));

    auto* emitter = dynamic_cast<VekParticleNode*>(_parent->getChildren().at(2));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getTotalParticles(), 5);
    EXPECT_EQ(emitter->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_FALSE(emitter->isVisible());
    EXPECT_EQ(emitter->getBlendFunc().src, 1u);
    EXPECT_EQ(emitter->getBlendFunc().dst, 771u);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(emitter), 1);
    EXPECT_TRUE(emitter->getName().empty()) << "a number under an unknown key is no id";

    maker->addGameEffect(_parent, id, "empty", 0, 0, 0);
    EXPECT_EQ(_parent->getChildrenCount(), 3);
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/CSLoader.h"
#include "engine/studio/SceneReader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDirectory.h"

using namespace duroz2d;
using namespace durozstudio::timeline;

namespace {

struct StudioFiles : ::testing::Test {
    void TearDown() override {
        ActionTimelineCache::getInstance()->purge();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(scratch.path() / name, std::ios::binary) << text;
    }

    test::ScratchDirectory scratch;
    test::LogCapture logs;
};

// One frame of each kind with its values by the setters' names; what the
// file says is what the frame holds.
TEST_F(StudioFiles, EachFrameKindReadsItsValues) {
    write("frames.json", R"({"action": {"duration": 9, "timelines": [{"actionTag": 3, "frames": [
        {"kind": "VisibleFrame", "frameIndex": 9, "visible": false},
        {"kind": "TextureFrame", "textureName": "a.png"},
        {"kind": "RotationFrame", "rotation": 30, "tween": false},
        {"kind": "SkewFrame", "skewX": 1, "skewY": 2},
        {"kind": "RotationSkewFrame", "skewX": 3},
        {"kind": "PositionFrame", "x": 4, "position": {"x": 1, "y": 5}},
        {"kind": "ScaleFrame", "scale": 2, "scaleY": 3},
        {"kind": "AnchorPointFrame", "anchorPoint": {"x": 1}},
        {"kind": "InnerActionFrame", "innerActionType": 1, "startFrameIndex": 2, "endFrameIndex": 4,
         "animationName": "run", "enterWithName": true},
        {"kind": "ColorFrame", "color": {"r": 10, "g": 20, "b": 30}},
        {"kind": "AlphaFrame", "alpha": 99, "tweenType": 4, "easingParams": [0.5]},
        {"kind": "EventFrame", "event": "boom"},
        {"kind": "ZOrderFrame", "zOrder": -3},
        {"kind": "BlendFuncFrame", "blendFunc": {"src": 1, "dst": 1}},
        {"kind": "PlayableFrame", "playableAct": "start"}]}]}})");
    ActionTimeline* action = ActionTimelineCache::createAction("frames.json");
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->getTimelines().size(), 1);
    Timeline* track = action->getTimelines().at(0);
    EXPECT_EQ(track->getActionTag(), 3);
    const auto& frames = track->getFrames();
    ASSERT_EQ(frames.size(), 15);
    // Held in ascending frame index: the visible frame at 9 comes last.
    EXPECT_FALSE(static_cast<VisibleFrame*>(frames.at(14))->isVisible());
    EXPECT_EQ(frames.at(14)->getFrameIndex(), 9u);
    EXPECT_NE(static_cast<TextureFrame*>(frames.at(0))->getTextureName().find("/a.png"), std::string::npos);
    EXPECT_FLOAT_EQ(static_cast<RotationFrame*>(frames.at(1))->getRotation(), 30);
    EXPECT_FALSE(frames.at(1)->isTween());
    EXPECT_FLOAT_EQ(static_cast<SkewFrame*>(frames.at(2))->getSkewY(), 2);
    EXPECT_FLOAT_EQ(static_cast<RotationSkewFrame*>(frames.at(3))->getSkewX(), 3);
    EXPECT_EQ(static_cast<PositionFrame*>(frames.at(4))->getPosition(), Vec2(4, 5));
    EXPECT_FLOAT_EQ(static_cast<ScaleFrame*>(frames.at(5))->getScaleX(), 2);
    EXPECT_FLOAT_EQ(static_cast<ScaleFrame*>(frames.at(5))->getScaleY(), 3);
    EXPECT_EQ(static_cast<AnchorPointFrame*>(frames.at(6))->getAnchorPoint(), Vec2(1, 0));
    auto* inner = static_cast<InnerActionFrame*>(frames.at(7));
    EXPECT_EQ(inner->getInnerActionType(), NoLoopAction);
    EXPECT_EQ(inner->getEndFrameIndex(), 4);
    EXPECT_EQ(inner->getAnimationName(), "run");
    EXPECT_EQ(static_cast<ColorFrame*>(frames.at(8))->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(static_cast<AlphaFrame*>(frames.at(9))->getAlpha(), 99);
    EXPECT_EQ(frames.at(9)->getTweenType(), tweenfunc::Quad_EaseIn);
    EXPECT_EQ(frames.at(9)->getEasingParams(), std::vector<float>{0.5f});
    EXPECT_EQ(static_cast<EventFrame*>(frames.at(10))->getEvent(), "boom");
    EXPECT_EQ(static_cast<ZOrderFrame*>(frames.at(11))->getZOrder(), -3);
    EXPECT_EQ(static_cast<BlendFuncFrame*>(frames.at(12))->getBlendFunc().dst, 1u);
    EXPECT_EQ(static_cast<PlayableFrame*>(frames.at(13))->getPlayableAct(), "start");
}

TEST_F(StudioFiles, TheCacheReadsAFileOnceAndHandsOutCopies) {
    write("scene.json", R"({"action": {"duration": 4}})");
    ActionTimeline* first = ActionTimelineCache::createAction("scene.json");
    write("scene.json", R"({"action": {"duration": 8}})");
    ActionTimeline* second = ActionTimelineCache::createAction("scene.json");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getDuration(), 4);
    ActionTimelineCache::getInstance()->removeAction("scene.json");
    EXPECT_EQ(ActionTimelineCache::createAction("scene.json")->getDuration(), 8);
    // Read from content under a name of its own.
    EXPECT_EQ(ActionTimelineCache::getInstance()
                  ->createActionFromContent("inline", R"({"action": {"duration": 2}})")
                  ->getDuration(),
              2);
}

TEST_F(StudioFiles, HostileFilesGiveNothingAndOneLine) {
    const struct {
        const char* name;
        std::string text;
        const char* line;
    } cases[] = {
        {"array.json", "[1, 2]", "the file is not a JSON object"},
        {"tag.json", R"({"node": {"tag": 1e12}})", "key \"node.tag\" is out of the integer range"},
        {"color.json", R"({"node": {"color": [1]}})", "key \"node.color\" is not an object"},
        {"child.json", R"({"node": {"children": [3]}})", "key \"node.children[0]\" is not an object"},
        {"easing.json", R"({"node": {}, "action": {"timelines": [{"frames": [{"kind": "AlphaFrame", "easingParams": [1, "x"]}]}]}})",
         "easingParams[1]\" is not a number"},
        {"tween.json", R"({"node": {}, "action": {"timelines": [{"frames": [{"kind": "AlphaFrame", "tweenType": 99}]}]}})",
         "tweenType\" names no tween curve"},
        {"index.json", R"({"node": {}, "action": {"timelines": [{"frames": [{"kind": "AlphaFrame", "frameIndex": -1}]}]}})",
         "frameIndex\" is negative"},
        {"trailing.json", R"({"node": {}} garbage)", ""},
    };
    for (const auto& c : cases) {
        write(c.name, c.text);
        logs.clear();
        Node* node = CSLoader::createNode(c.name);
        ActionTimeline* action = CSLoader::createTimeline(c.name);
        if (std::string(c.name) == "trailing.json") {
            // Parsing stops at the end of the first value.
            EXPECT_NE(node, nullptr);
            continue;
        }
        EXPECT_TRUE(node == nullptr || action == nullptr) << c.name;
        EXPECT_TRUE(logs.contains(c.line)) << c.name;
    }
    // Over 16 MiB: refused before it is read.
    write("big.json", R"({"node": {}, "pad": ")" + std::string(16u << 20, 'x') + "\"}");
    logs.clear();
    EXPECT_EQ(CSLoader::createNode("big.json"), nullptr);
    EXPECT_TRUE(logs.contains("big.json: larger than 16777216 bytes"));
}

TEST_F(StudioFiles, TheSceneReaderFindsTheLastTreesNodesByTag) {
    write("a.json", R"({"node": {"tag": 1, "children": [{"tag": 2}, {"tag": 3, "children": [{"tag": 4}]}]}})");
    write("b.json", R"({"node": {"tag": 9}})");
    durozstudio::SceneReader* reader = durozstudio::SceneReader::getInstance();
    Node* a = reader->createNodeWithSceneFile("a.json");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reader->getNodeByTag(4)->getParent()->getTag(), 3);
    reader->createNodeWithSceneFile("b.json");
    EXPECT_EQ(reader->getNodeByTag(4), nullptr);
    EXPECT_EQ(reader->getNodeByTag(9)->getTag(), 9);
    durozstudio::SceneReader::destroyInstance();
}

// The reader's selector sees every node once its components are on it,
// parents before children, with the value that describes it.
TEST_F(StudioFiles, TheSceneReadersSelectorSeesEachNodeWithItsComponents) {
    write("a.json", R"({"node": {"tag": 1, "components": [{"class": "ccs.ComController", "name": "c"}],
                        "children": [{"tag": 2}]}})");
    durozstudio::SceneReader* reader = durozstudio::SceneReader::getInstance();
    std::vector<std::string> seen;
    reader->setTarget([&seen](Ref* object, void* doc) {
        auto* node = static_cast<Node*>(object);
        auto* description = static_cast<rapidjson::Value*>(doc);
        seen.push_back(std::to_string(node->getTag()) + (node->getComponent("c") ? "+c" : "") + ":" +
                       std::to_string((*description)["tag"].GetInt()));
    });
    ASSERT_NE(reader->createNodeWithSceneFile("a.json"), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"1+c:1", "2:2"}));
    durozstudio::SceneReader::destroyInstance();
}

TEST_F(StudioFiles, ASpritesTextureIsRelativeToTheFile) {
    std::filesystem::create_directories(scratch.path() / "ui");
    // A 1 x 1 image is enough for the size.
    write("ui/scene.json", R"({"node": {"class": "cc.Sprite", "texture": "missing.png"}})");
    logs.clear();
    Node* node = CSLoader::createNode("ui/scene.json");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(dynamic_cast<Sprite*>(node), nullptr);
    EXPECT_TRUE(logs.contains("/ui/missing.png")) << "the texture is looked for beside the file";
}

}  // namespace

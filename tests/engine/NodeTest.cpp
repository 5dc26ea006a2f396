#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/2d/Layer.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "tests/support/RecordingScriptEngine.h"

namespace duroz2d {
namespace test {
namespace {

// Which object reported which node action (or -1 for a menu tap).
using Report = std::pair<void*, int>;

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* recorder = new RecordingScriptEngine();
        recorder->onEvent = [this](const ScriptEvent& event) {
            auto* data = static_cast<BasicScriptData*>(event.data);
            int action = event.kind == kNodeEvent ? *static_cast<int32_t*>(data->value) : -1;
            reports.emplace_back(data->nativeObject, action);
        };
        ScriptEngineManager::getInstance()->setScriptEngine(recorder);
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        ScriptEngineManager::getInstance()->removeScriptEngine();
    }

    // What a push to Lua does to the object.
    static void handToLua(Ref* object) { object->_luaID = object->_ID; }

    std::vector<Report> reports;
};

TEST_F(NodeTest, ChildrenAreRetainedAndKnowTheirParent) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 3, 7);

    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(child->getLocalZOrder(), 3);

    Node* other = Node::create();
    other->addChild(child);
    EXPECT_EQ(other->getChildrenCount(), 0);
    EXPECT_EQ(child->getParent(), parent);

    child->removeFromParent();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(NodeTest, OnlyNodesLuaKnowsReportTheirLifeChildrenFirst) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    Node* known = Node::create();
    Node* unknown = Node::create();
    handToLua(layer);
    handToLua(known);
    layer->addChild(known);
    layer->addChild(unknown);

    scene->onEnter();
    scene->addChild(layer);
    EXPECT_TRUE(unknown->isRunning());
    scene->onEnterTransitionDidFinish();
    layer->removeFromParent();
    EXPECT_FALSE(known->isRunning());

    const std::vector<Report> expected = {
        {known, kNodeOnEnter},
        {layer, kNodeOnEnter},
        {known, kNodeOnEnterTransitionDidFinish},
        {layer, kNodeOnEnterTransitionDidFinish},
        {known, kNodeOnExitTransitionDidStart},
        {layer, kNodeOnExitTransitionDidStart},
        {known, kNodeOnExit},
        {layer, kNodeOnExit},
        {layer, kNodeOnCleanup},
        {known, kNodeOnCleanup},
    };
    EXPECT_EQ(reports, expected);
}

TEST_F(NodeTest, AMenuItemTapsOnlyWhileEnabled) {
    int taps = 0;
    MenuItem* item = MenuItem::create([&taps](Ref*) { ++taps; });
    item->activate();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(reports.empty());

    handToLua(item);
    item->activate();
    item->setEnabled(false);
    item->activate();

    EXPECT_EQ(taps, 2);
    EXPECT_EQ(reports, (std::vector<Report>{{item, -1}}));
}

TEST_F(NodeTest, CallFuncActionsRunOnceWithTheirTarget) {
    Node* target = Node::create();
    std::vector<Node*> seen;
    CallFuncN* action = CallFuncN::create([&seen](Node* node) { seen.push_back(node); });
    action->startWithTarget(target);
    action->step(0.0f);
    EXPECT_TRUE(action->isDone());

    CallFuncN* copy = action->clone();
    copy->startWithTarget(nullptr);
    copy->step(0.0f);
    EXPECT_EQ(seen, (std::vector<Node*>{target, nullptr}));
}

TEST_F(NodeTest, TheDirectorFlipsViewPointsIntoGL) {
    Vec2 gl = Director::getInstance()->convertToGL(Vec2(100.0f, 40.0f));
    EXPECT_EQ(gl.x, 100.0f);
    EXPECT_EQ(gl.y, 600.0f);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

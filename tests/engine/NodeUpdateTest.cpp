#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/support/RecordingScriptEngine.h"

namespace duroz2d {
namespace test {
namespace {

struct ReleasingScriptEngine : RecordingScriptEngine {
    std::vector<int> released;
    void releaseHandler(int handler) override { released.push_back(handler); }
};

// Records its callbacks by name.
class RecordingComponent : public Component {
public:
    static RecordingComponent* create(const std::string& name, std::vector<std::string>* log) {
        auto* component = new RecordingComponent();
        component->setName(name);
        component->_log = log;
        component->autorelease();
        return component;
    }
    void update(float) override { _log->push_back(getName() + " update"); }
    void onEnter() override { _log->push_back(getName() + " enter"); }
    void onExit() override { _log->push_back(getName() + " exit"); }
    void onAdd() override { _log->push_back(getName() + " add"); }
    void onRemove() override { _log->push_back(getName() + " remove"); }

private:
    std::vector<std::string>* _log = nullptr;
};

class NodeUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = new ReleasingScriptEngine();
        ScriptEngineManager::getInstance()->setScriptEngine(engine);
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        ScriptEngineManager::getInstance()->removeScriptEngine();
    }
    ReleasingScriptEngine* engine = nullptr;
};

TEST_F(NodeUpdateTest, AScriptUpdateRunsWhileTheNodeRunsAndItsHandlerIsReleasedAtTheEnd) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Node* node = Node::create();
    node->_luaID = node->_ID;  // as a push to Lua leaves it
    node->scheduleUpdateWithPriorityLua(7, 0);
    scheduler->update(0.25f);
    EXPECT_TRUE(engine->scheduleEvents.empty());  // not running yet

    node->onEnter();
    scheduler->update(0.25f);
    ASSERT_EQ(engine->scheduleEvents.size(), 1u);
    EXPECT_EQ(engine->scheduleEvents[0].handler, 7);
    EXPECT_EQ(engine->scheduleEvents[0].elapse, 0.25f);
    EXPECT_EQ(engine->scheduleEvents[0].node, node);

    node->scheduleUpdateWithPriorityLua(8, 0);  // replaces, and lets go of, the first
    EXPECT_EQ(engine->released, std::vector<int>{7});
    node->unscheduleUpdate();
    EXPECT_EQ(engine->released, (std::vector<int>{7, 8}));
    scheduler->update(0.25f);
    EXPECT_EQ(engine->scheduleEvents.size(), 1u);
    node->onExit();
}

TEST_F(NodeUpdateTest, ComponentsFollowTheirOwnerInAndOutOfTheScene) {
    std::vector<std::string> log;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Node* node = Node::create();
    RecordingComponent* physics = RecordingComponent::create("physics", &log);
    EXPECT_TRUE(node->addComponent(physics));
    EXPECT_FALSE(node->addComponent(RecordingComponent::create("physics", &log)));  // the name is taken
    EXPECT_FALSE(Node::create()->addComponent(physics));                            // it has an owner
    EXPECT_EQ(physics->getOwner(), node);

    node->onEnter();
    scheduler->update(0.1f);
    RecordingComponent* sleepy = RecordingComponent::create("sleepy", &log);
    sleepy->setEnabled(false);
    node->addComponent(sleepy);
    scheduler->update(0.1f);
    node->onExit();
    EXPECT_TRUE(node->removeComponent("physics"));
    node->removeAllComponents();
    EXPECT_EQ(sleepy->getOwner(), nullptr);

    EXPECT_EQ(log, (std::vector<std::string>{"physics add", "physics enter", "physics update", "sleepy add",
                                             "physics update", "physics exit", "sleepy exit", "physics remove",
                                             "sleepy remove"}));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

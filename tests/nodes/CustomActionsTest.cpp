// The game's sequence and spawn against recording children, and the
// growth and reuse of their child arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "nodes/CustomActions.h"
#include "tests/nodes/NodesFixture.h"

namespace duroz2d {
namespace brinmar {
namespace {

std::vector<std::string>& steps() {
    static std::vector<std::string> taken;
    return taken;
}

class Recording : public ActionInterval {
public:
    static Recording* create(const char* name, float duration) {
        auto* made = new Recording();
        made->_name = name;
        made->initWithDuration(duration);
        made->setDuration(duration);
        made->autorelease();
        return made;
    }
    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        steps().push_back(_name + " start");
    }
    void stop() override { steps().push_back(_name + " stop"); }
    void update(float t) override {
        char text[48];
        std::snprintf(text, sizeof text, "%s %g", _name.c_str(), t);
        steps().push_back(text);
    }

private:
    std::string _name;
};

using Steps = std::vector<std::string>;
using CustomActionsTest = test::NodesFixture;

TEST_F(CustomActionsTest, ASequencePassesItsChildrenInOrder) {
    ActionSequence* sequence = ActionSequence::create(1);
    sequence->addChildAction(Recording::create("a", 1));
    sequence->addChildAction(Recording::create("b", 0));
    sequence->addChildAction(Recording::create("c", 2));
    sequence->addChildAction(nullptr);
    ASSERT_NE(sequence->getChildActions(), nullptr);
    EXPECT_EQ(sequence->getChildActions()->count, 3);
    EXPECT_EQ(sequence->getChildActions()->capacity, 4);
    sequence->ready();
    EXPECT_FLOAT_EQ(sequence->getDuration(), 3);
    Node* node = Node::create();
    steps().clear();
    sequence->startWithTarget(node);
    sequence->update(0.5f);
    EXPECT_EQ(steps(), (Steps{"a start", "a 1", "a stop", "b start", "b 1", "b stop", "c start", "c 0.25"}));
    steps().clear();
    sequence->update(0.2f);  // back into the first
    EXPECT_EQ(steps(), (Steps{"c 0", "c stop", "b start", "b 0", "b stop", "a start", "a 0.6"}));
    steps().clear();
    sequence->stop();
    EXPECT_EQ(steps(), (Steps{"a stop"}));
    // Reuse: a capacity it already has keeps the children; cleared first, empty.
    sequence->initWithCapacity(2);
    EXPECT_EQ(sequence->getChildActions()->count, 3);
    sequence->clearAll();
    sequence->initWithCapacity(2);
    EXPECT_EQ(sequence->getChildActions(), nullptr);
}

TEST_F(CustomActionsTest, RunBeforeReadyEndsWithoutNaN) {
    ActionSequence* sequence = ActionSequence::create(2);
    sequence->addChildAction(Recording::create("a", 0));
    Node* node = Node::create();
    steps().clear();
    sequence->startWithTarget(node);
    sequence->step(0.1f);
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(steps(), (Steps{"a start", "a 1"}));
}

TEST_F(CustomActionsTest, ASpawnPadsItsShorterChildren) {
    ActionSpawn* spawn = ActionSpawn::create(2);
    spawn->addChildAction(Recording::create("short", 1));
    spawn->addChildAction(Recording::create("long", 3));
    spawn->ready();
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3);
    auto* padded = dynamic_cast<ActionSequence*>(spawn->getChildActions()->items[0]);
    ASSERT_NE(padded, nullptr);
    EXPECT_FLOAT_EQ(padded->getDuration(), 3);
    Node* node = Node::create();
    steps().clear();
    spawn->startWithTarget(node);
    spawn->update(0.5f);
    EXPECT_EQ(steps(), (Steps{"short start", "long start", "short 1", "short stop", "long 0.5"}));
}

TEST_F(CustomActionsTest, AShakeEndsWhereItBegan) {
    Node* node = Node::create();
    node->setPosition(10, 20);
    ActionShake* shake = ActionShake::create(1, 5, 5);
    shake->startWithTarget(node);
    shake->update(0.3f);
    shake->update(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    shake->update(0.5f);
    shake->stop();
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

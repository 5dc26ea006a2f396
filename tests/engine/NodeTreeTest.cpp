#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/renderer/GLProgram.h"
#include "tests/support/Counted.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace test {
namespace {

class NodeTreeTest : public ::testing::Test {
protected:
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    Node* named(const std::string& name, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setName(name);
        if (parent) {
            parent->addChild(node);
        }
        return node;
    }

    static std::vector<std::string> names(const Vector<Node*>& nodes) {
        std::vector<std::string> result;
        for (Node* node : nodes) {
            result.push_back(node->getName());
        }
        return result;
    }

    // Names of what enumerateChildren hands over, in order.
    static std::vector<std::string> found(const Node* root, const std::string& pattern, size_t stopAfter = 0) {
        std::vector<std::string> result;
        root->enumerateChildren(pattern, [&](Node* node) {
            result.push_back(node->getName());
            return stopAfter != 0 && result.size() == stopAfter;
        });
        return result;
    }
};

using Names = std::vector<std::string>;

TEST_F(NodeTreeTest, ChildrenSortByLocalZThenByArrival) {
    Node* parent = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* c = named("c");
    Node* d = named("d");
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    EXPECT_EQ(names(parent->getChildren()), (Names{"a", "b", "c", "d"}));  // added order until sorted

    parent->sortAllChildren();
    EXPECT_EQ(names(parent->getChildren()), (Names{"b", "d", "a", "c"}));

    // A reordered child arrives anew: last among its equals.
    parent->reorderChild(a, 1);
    parent->sortAllChildren();
    EXPECT_EQ(names(parent->getChildren()), (Names{"b", "d", "c", "a"}));

    d->setLocalZOrder(5);
    parent->visit();
    EXPECT_EQ(names(parent->getChildren()), (Names{"b", "c", "a", "d"}));
    EXPECT_EQ(d->getLocalZOrder(), 5);
}

TEST_F(NodeTreeTest, AddChildFormsKeepOrSetTagAndName) {
    Node* parent = Node::create();
    Node* own = named("own");
    own->setTag(4);
    own->_setLocalZOrder(7);
    parent->addChild(own);
    EXPECT_EQ(own->getTag(), 4);
    EXPECT_EQ(own->getLocalZOrder(), 7);

    Node* tagged = named("kept");
    parent->addChild(tagged, 2, 9);
    EXPECT_EQ(tagged->getTag(), 9);
    EXPECT_EQ(tagged->getName(), "kept");

    Node* renamed = Node::create();
    renamed->setTag(3);
    parent->addChild(renamed, 1, "fresh");
    EXPECT_EQ(renamed->getName(), "fresh");
    EXPECT_EQ(renamed->getTag(), 3);

    EXPECT_EQ(parent->getChildByTag(9), tagged);
    EXPECT_EQ(parent->getChildByName("fresh"), renamed);
    EXPECT_EQ(parent->getChildByTag(100), nullptr);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
}

TEST_F(NodeTreeTest, ACycleOrASecondParentIsRefused) {
    LogCapture logs;
    Node* root = Node::create();
    Node* child = named("child", root);
    Node* grandchild = named("grandchild", child);

    grandchild->addChild(root);
    Node* lone = Node::create();
    lone->addChild(lone);
    root->addChild(nullptr);
    Node::create()->addChild(grandchild);

    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(lone->getChildrenCount(), 0);
    EXPECT_EQ(grandchild->getParent(), child);
    EXPECT_EQ(logs.count("cannot be added below itself"), 2u);
}

TEST_F(NodeTreeTest, RemovalFormsDetachAndReleaseChildren) {
    int deaths = 0;
    Node* parent = new Node();  // outlives the pool's drain below
    for (int tag = 1; tag <= 4; ++tag) {
        parent->addChild(Node::create(), 0, tag);
    }
    parent->getChildByTag(2)->setName("two");
    Ref* userObject = new Counted(&deaths);
    parent->getChildByTag(1)->setUserObject(userObject);
    userObject->release();
    PoolManager::getInstance()->getCurrentPool()->clear();

    parent->removeChildByTag(1);
    EXPECT_EQ(deaths, 1);  // the child died and let go of its user object
    parent->removeChildByName("two");
    parent->getChildByTag(3)->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 1);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0);

    LogCapture logs;
    parent->removeChildByTag(42);
    EXPECT_TRUE(logs.contains("removeChildByTag(tag = 42): child not found"));
    parent->release();
}

TEST_F(NodeTreeTest, EnumerateChildrenMatchesWholeNamesAsRegularExpressions) {
    Node* root = Node::create();
    Node* abby = named("Abby", root);
    named("Normal", abby);
    named("Pressed", abby);
    named("A1", root);
    named("A22", root);
    Node* box = named("box", root);
    Node* inner = named("Abby", box);
    named("Normal", inner);

    EXPECT_EQ(found(root, "Abby"), (Names{"Abby"}));
    EXPECT_EQ(found(root, "A[[:digit:]]+"), (Names{"A1", "A22"}));
    EXPECT_EQ(found(root, "A."), (Names{"A1"}));
    EXPECT_EQ(found(root, "Abby/Normal"), (Names{"Normal"}));
    EXPECT_EQ(found(root, "//Normal"), (Names{"Normal", "Normal"}));
    EXPECT_EQ(found(root, "//Abby"), (Names{"Abby", "Abby"}));
    EXPECT_EQ(found(root, "[[:alnum:]]+"), (Names{"Abby", "A1", "A22", "box"}));
    EXPECT_EQ(found(root, "[[:alnum:]]+", 2), (Names{"Abby", "A1"}));
    EXPECT_EQ(found(root, "bby"), Names{});
}

TEST_F(NodeTreeTest, EnumerateChildrenHandsOverParentsOnceForATrailingDotDot) {
    Node* root = named("root");
    Node* abby = named("Abby", root);
    named("Normal", abby);
    named("Normal2", abby);
    Node* box = named("box", root);
    named("Normal", box);

    EXPECT_EQ(found(root, "//Normal.*/.."), (Names{"Abby", "box"}));
    EXPECT_EQ(found(root, "Abby/Normal/.."), (Names{"Abby"}));
}

TEST_F(NodeTreeTest, EnumerateChildrenRefusesEmptyAndInvalidPatterns) {
    LogCapture logs;
    Node* root = Node::create();
    named("a(", root);
    EXPECT_EQ(found(root, ""), Names{});
    EXPECT_EQ(found(root, "a("), Names{});
    EXPECT_TRUE(logs.contains("invalid name pattern 'a('"));
    EXPECT_FALSE(root->enumerateChildren("a", nullptr));
}

TEST_F(NodeTreeTest, EnterAndExitRunCallbacksParentFirstAndPauseTheNode) {
    std::vector<std::string> steps;
    Scene* scene = Scene::create();
    Node* child = named("child", scene);
    for (Node* node : {static_cast<Node*>(scene), child}) {
        std::string name = node == scene ? "scene" : "child";
        node->setOnEnterCallback([&steps, name] { steps.push_back(name + " enter"); });
        node->setonEnterTransitionDidFinishCallback([&steps, name] { steps.push_back(name + " finish"); });
        node->setonExitTransitionDidStartCallback([&steps, name] { steps.push_back(name + " exit start"); });
        node->setOnExitCallback([&steps, name] { steps.push_back(name + " exit"); });
    }
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    child->pause();
    EXPECT_TRUE(dispatcher->isPausedTarget(child));

    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    EXPECT_TRUE(child->isRunning());
    EXPECT_FALSE(dispatcher->isPausedTarget(child));
    scene->onExitTransitionDidStart();
    scene->onExit();
    EXPECT_FALSE(child->isRunning());
    EXPECT_TRUE(dispatcher->isPausedTarget(child));

    EXPECT_EQ(steps, (std::vector<std::string>{"scene enter", "child enter", "scene finish", "child finish",
                                               "scene exit start", "child exit start", "scene exit", "child exit"}));
    EXPECT_EQ(child->getScene(), scene);
    EXPECT_EQ(Node::create()->getScene(), nullptr);
}

TEST_F(NodeTreeTest, AChildAddedToARunningNodeEntersAtOnce) {
    Scene* scene = Scene::create();
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    std::vector<std::string> steps;
    Node* late = Node::create();
    late->setOnEnterCallback([&steps] { steps.push_back("enter"); });
    late->setonEnterTransitionDidFinishCallback([&steps] { steps.push_back("finish"); });
    scene->addChild(late);
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(steps, (std::vector<std::string>{"enter", "finish"}));

    late->removeFromParentAndCleanup(false);
    EXPECT_FALSE(late->isRunning());
    scene->onExit();
}

TEST_F(NodeTreeTest, ColourAndOpacityCascadeOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setColor(Color3B(200, 100, 50));
    child->setOpacity(128);

    parent->setColor(Color3B(128, 255, 0));
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 50));
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 100, 0));  // truncated: 200 * 128 / 255 = 100.4
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getColor(), Color3B(200, 100, 50));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade

    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    Node* late = Node::create();
    late->setOpacity(200);
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 50);  // 200 * 64 / 255

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 50));
}

TEST_F(NodeTreeTest, CameraMaskReachesTheChildrenUnlessAskedNotTo) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_EQ(parent->getCameraMask(), 1);
    parent->setCameraMask(6);
    EXPECT_EQ(child->getCameraMask(), 6);
    parent->setCameraMask(2, false);
    EXPECT_EQ(parent->getCameraMask(), 2);
    EXPECT_EQ(child->getCameraMask(), 6);
}

TEST_F(NodeTreeTest, TheProgramComesThroughItsState) {
    Node* node = Node::create();
    EXPECT_EQ(node->getGLProgram(), nullptr);
    GLProgram* program = GLProgram::create();
    node->setGLProgram(program);
    ASSERT_NE(node->getGLProgramState(), nullptr);
    EXPECT_EQ(node->getGLProgram(), program);
    GLProgramState* state = node->getGLProgramState();
    node->setGLProgram(program);
    EXPECT_EQ(node->getGLProgramState(), state);
    node->setGLProgramState(nullptr);
    EXPECT_EQ(node->getGLProgram(), nullptr);
}

TEST_F(NodeTreeTest, NullServicesAreRefused) {
    LogCapture logs;
    Node* node = Node::create();
    Scheduler* scheduler = node->getScheduler();
    node->setScheduler(nullptr);
    node->setActionManager(nullptr);
    node->setEventDispatcher(nullptr);
    EXPECT_EQ(node->getScheduler(), scheduler);
    EXPECT_NE(node->getActionManager(), nullptr);
    EXPECT_NE(node->getEventDispatcher(), nullptr);
    EXPECT_EQ(logs.count("null is refused"), 3u);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

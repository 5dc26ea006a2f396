#include <gtest/gtest.h>

#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

// A component of its own kind, as the script component is one.
class CountingComponent : public Component {
public:
    CountingComponent() = default;
    void update(float delta) override { elapsed += delta; }
    void onAdd() override { ++added; }
    void setName(const std::string& name) override { Component::setName("counted " + name); }
    float elapsed = 0;
    int added = 0;
};

using ComponentBindings = CcBindingsFixture;

TEST_F(ComponentBindings, CreateMakesAComponentWithoutOwner) {
    expectValues({
        {"tolua.type(cc.Component:create())", "cc.Component"},
        {"cc.Component:create():getOwner()", "nil"},
        {"cc.Component.new", "nil"},
    });
    EXPECT_EQ(raised("cc.Component:create(1)"), "cc.Component:create has wrong number of arguments: 1, was expecting 0\n ");
}

TEST_F(ComponentBindings, SettersReturnTheComponent) {
    ASSERT_EQ(run("c = cc.Component:create()"), "");
    expectValues({
        {"c:init()", "true"},
        {"c:isEnabled()", "true"},
        {"c:setEnabled(false):isEnabled()", "false"},
        {"c:setName('physics'):getName()", "physics"},
        {"c:update(0.5) == c and c:onAdd() == c and c:onRemove() == c", "true"},
    });
    EXPECT_EQ(raised("c:setName()"), "cc.Component:setName has wrong number of arguments: 0, was expecting 1 \n");
}

TEST_F(ComponentBindings, TheOwnerIsANodeOrNothing) {
    ASSERT_EQ(run("c = cc.Component:create()"), "");
    Node* node = Node::create();
    setGlobal("n", node, "cc.Node");
    EXPECT_EQ(eval("c:setOwner(n):getOwner() == n"), "true");
    EXPECT_EQ(global<Component>("c")->getOwner(), node);
    EXPECT_EQ(eval("c:setOwner(nil):getOwner()"), "nil");
    EXPECT_EQ(raised("c:setOwner(c)"), "invalid arguments in function 'lua_duroz2dx_Component_setOwner'");
}

TEST_F(ComponentBindings, TheObjectsOwnVersionsRun) {
    auto* component = new CountingComponent();
    component->autorelease();
    setGlobal("c", component, "cc.Component");
    ASSERT_EQ(run("c:update(0.25):update(0.5):onAdd():setName('x')"), "");
    EXPECT_FLOAT_EQ(component->elapsed, 0.75f);
    EXPECT_EQ(component->added, 1);
    EXPECT_EQ(eval("c:getName()"), "counted x");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

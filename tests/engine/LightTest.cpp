// Lights: their kinds, parameters and directions, and the scene's list.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "tests/support/MathAssertions.h"

namespace duroz2d {
namespace {

using test::vec3Near;

class LightTest : public ::testing::Test {
protected:
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::destroyInstance();
    }
};

TEST_F(LightTest, EachKindHasItsTypeColourAndParameters) {
    DirectionLight* direction = DirectionLight::create(Vec3(0, -2, 0), Color3B(255, 0, 0));
    PointLight* point = PointLight::create(Vec3(1, 2, 3), Color3B(0, 255, 0), 50);
    SpotLight* spot = SpotLight::create(Vec3(1, 0, 0), Vec3(4, 5, 6), Color3B(0, 0, 255), 0.5f, 1.0f, 20);
    AmbientLight* ambient = AmbientLight::create(Color3B(9, 8, 7));
    EXPECT_EQ(direction->getLightType(), LightType::DIRECTIONAL);
    EXPECT_EQ(point->getLightType(), LightType::POINT);
    EXPECT_EQ(spot->getLightType(), LightType::SPOT);
    EXPECT_EQ(ambient->getLightType(), LightType::AMBIENT);
    EXPECT_EQ(ambient->getColor(), Color3B(9, 8, 7));
    EXPECT_EQ(point->getPosition3D(), Vec3(1, 2, 3));
    EXPECT_EQ(point->getRange(), 50.0f);
    EXPECT_EQ(spot->getPosition3D(), Vec3(4, 5, 6));
    EXPECT_FLOAT_EQ(spot->getCosInnerAngle(), std::cos(0.5f));
    EXPECT_FLOAT_EQ(spot->getCosOuterAngle(), std::cos(1.0f));
    spot->setOuterAngle(0.25f);
    EXPECT_EQ(spot->getOuterAngle(), 0.25f);
    EXPECT_FLOAT_EQ(spot->getCosOuterAngle(), std::cos(0.25f));
    EXPECT_EQ(direction->getIntensity(), 1.0f);
    EXPECT_TRUE(direction->isEnabled());
    EXPECT_EQ(direction->getLightFlag(), LightFlag::LIGHT0);
    direction->setLightFlag(LightFlag::LIGHT3);
    EXPECT_EQ(static_cast<int>(direction->getLightFlag()), 8);
}

TEST_F(LightTest, DirectionsComeBackAndTurnWithTheWorld) {
    const Vec3 directions[] = {Vec3(0, 0, -1), Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, -3, 0), Vec3(1, 2, -2)};
    for (const Vec3& d : directions) {
        DirectionLight* light = DirectionLight::create(d, Color3B(255, 255, 255));
        EXPECT_PRED_FORMAT3(vec3Near, light->getDirection(), d.getNormalized(), 1e-3f) << test::describe(d);
        EXPECT_PRED_FORMAT3(vec3Near, light->getDirectionInWorld(), d.getNormalized(), 1e-3f);
    }
    // Zero is no direction: the light keeps its own.
    DirectionLight* light = DirectionLight::create(Vec3(1, 0, 0), Color3B(255, 255, 255));
    light->setDirection(Vec3::ZERO);
    EXPECT_PRED_FORMAT3(vec3Near, light->getDirection(), Vec3(1, 0, 0), 1e-3f);
    // A parent turned a quarter about y turns -z onto -x.
    Node* parent = Node::create();
    parent->setRotation3D(Vec3(0, 90, 0));
    SpotLight* spot = SpotLight::create(Vec3(0, 0, -1), Vec3::ZERO, Color3B(255, 255, 255), 0.1f, 0.2f, 5);
    parent->addChild(spot);
    EXPECT_PRED_FORMAT3(vec3Near, spot->getDirection(), Vec3(0, 0, -1), 1e-4f);
    EXPECT_PRED_FORMAT3(vec3Near, spot->getDirectionInWorld(), Vec3(-1, 0, 0), 1e-4f);
}

TEST_F(LightTest, LightsJoinTheirSceneWhileInIt) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    scene->retain();
    director->runWithScene(scene);
    director->drawScene();
    PointLight* light = PointLight::create(Vec3::ZERO, Color3B(255, 255, 255), 1);
    AmbientLight* ambient = AmbientLight::create(Color3B(1, 1, 1));
    scene->addChild(light);
    scene->addChild(ambient);
    ASSERT_EQ(scene->getLights().size(), 2u);
    EXPECT_EQ(scene->getLights()[0], light);
    light->removeFromParent();
    ASSERT_EQ(scene->getLights().size(), 1u);
    EXPECT_EQ(scene->getLights()[0], ambient);
    director->end();
    director->mainLoop();
    EXPECT_TRUE(scene->getLights().empty());
    scene->release();
}

}  // namespace
}  // namespace duroz2d

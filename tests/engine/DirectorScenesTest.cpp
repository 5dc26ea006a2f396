#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/host/GLViewImpl.h"

namespace duroz2d {
namespace {

std::vector<std::string>* g_steps = nullptr;

// A scene that writes its enter and exit steps into the test's list.
class RecordingScene : public Scene {
public:
    static RecordingScene* create(const std::string& name) {
        auto* scene = new RecordingScene(name);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        record("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        record("enterTransitionFinish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        record("exitTransitionStart");
    }
    void onExit() override {
        Scene::onExit();
        record("exit");
    }
    void cleanup() override {
        Scene::cleanup();
        record("cleanup");
    }
    ~RecordingScene() override { record("destroyed"); }

private:
    explicit RecordingScene(std::string name) : _label(std::move(name)) {}
    void record(const char* step) { g_steps->push_back(_label + ":" + step); }
    std::string _label;
};

class DirectorScenesTest : public ::testing::Test {
protected:
    DirectorScenesTest() { g_steps = &steps; }
    ~DirectorScenesTest() override {
        Director::destroyInstance();
        g_steps = nullptr;
    }

    std::vector<std::string> taken() {
        std::vector<std::string> out;
        out.swap(steps);
        return out;
    }

    Director* director = Director::getInstance();
    std::vector<std::string> steps;
};

using Steps = std::vector<std::string>;

TEST_F(DirectorScenesTest, ASceneRunsFromTheNextFrame) {
    RecordingScene* a = RecordingScene::create("A");
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(taken().empty());
    director->stepFrame(0.0f);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(taken(), (Steps{"A:enter", "A:enterTransitionFinish"}));
}

TEST_F(DirectorScenesTest, ReplacingLetsTheOldSceneExitAndCleanUpBeforeTheNewEnters) {
    director->runWithScene(RecordingScene::create("A"));
    director->stepFrame(0.0f);
    taken();
    director->replaceScene(RecordingScene::create("B"));
    EXPECT_TRUE(taken().empty());
    director->stepFrame(0.0f);
    EXPECT_EQ(taken(), (Steps{"A:exitTransitionStart", "A:exit", "A:cleanup", "A:destroyed", "B:enter",
                              "B:enterTransitionFinish"}));
}

TEST_F(DirectorScenesTest, PushKeepsTheSceneBelowAndPopReturnsToIt) {
    RecordingScene* a = RecordingScene::create("A");
    director->runWithScene(a);
    director->stepFrame(0.0f);
    director->pushScene(RecordingScene::create("B"));
    taken();
    director->stepFrame(0.0f);
    EXPECT_EQ(taken(), (Steps{"A:exitTransitionStart", "A:exit", "B:enter", "B:enterTransitionFinish"}));
    director->popScene();
    director->stepFrame(0.0f);
    EXPECT_EQ(taken(), (Steps{"B:exitTransitionStart", "B:exit", "B:cleanup", "B:destroyed", "A:enter",
                              "A:enterTransitionFinish"}));
    EXPECT_EQ(director->getRunningScene(), a);
}

TEST_F(DirectorScenesTest, AChangeAskedForDuringAFrameWaitsForTheNext) {
    director->runWithScene(RecordingScene::create("A"));
    director->stepFrame(0.0f);
    RecordingScene* b = RecordingScene::create("B");
    b->retain();
    director->getScheduler()->schedule([this, b](float) { director->replaceScene(b); }, this, 0.0f, 0, 0.0f, false,
                                       "replace");
    taken();
    director->stepFrame(0.0f);
    EXPECT_TRUE(taken().empty());
    director->stepFrame(0.0f);
    EXPECT_EQ(director->getRunningScene(), b);
    b->release();
}

TEST_F(DirectorScenesTest, PopToRootCleansUpEveryPushedScene) {
    RecordingScene* root = RecordingScene::create("R");
    director->runWithScene(root);
    director->pushScene(RecordingScene::create("B"));
    director->stepFrame(0.0f);
    director->pushScene(RecordingScene::create("C"));
    director->stepFrame(0.0f);
    taken();
    director->popToRootScene();
    director->stepFrame(0.0f);
    EXPECT_EQ(director->getRunningScene(), root);
    EXPECT_EQ(taken(), (Steps{"B:cleanup", "B:destroyed", "C:exitTransitionStart", "C:exit", "C:cleanup",
                              "C:destroyed", "R:enter", "R:enterTransitionFinish"}));
}

TEST_F(DirectorScenesTest, PoppingTheLastSceneEndsTheDirector) {
    director->runWithScene(RecordingScene::create("A"));
    director->stepFrame(0.0f);
    taken();
    director->popScene();
    EXPECT_TRUE(director->isEndRequested());
    director->mainLoop();
    EXPECT_EQ(taken(), (Steps{"A:exitTransitionStart", "A:exit", "A:cleanup", "A:destroyed"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DirectorScenesTest, NullScenesAreRefused) {
    director->runWithScene(nullptr);
    director->replaceScene(nullptr);
    director->pushScene(nullptr);
    director->stepFrame(0.0f);
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DirectorScenesTest, EndStopsTheViewAfterTheScenesLeave) {
    GLViewImpl* view = GLViewImpl::createHeadless("test", Size(960, 640));
    director->setOpenGLView(view);
    director->runWithScene(RecordingScene::create("A"));
    director->stepFrame(0.0f);
    taken();
    director->end();
    director->mainLoop();
    EXPECT_EQ(taken(), (Steps{"A:exitTransitionStart", "A:exit", "A:cleanup", "A:destroyed"}));
    EXPECT_TRUE(view->windowShouldClose());
    EXPECT_FALSE(director->isValid());
}

TEST_F(DirectorScenesTest, MatrixStacksKeepTheirBottomAndRefuseUnknownStacks) {
    Mat4 scale;
    Mat4::createScale(2.0f, 2.0f, 2.0f, &scale);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, scale);
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), scale);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), Mat4::IDENTITY);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);  // the bottom stays
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), Mat4::IDENTITY);
    director->loadMatrix(static_cast<MATRIX_STACK_TYPE>(7), scale);
    EXPECT_EQ(director->getMatrix(static_cast<MATRIX_STACK_TYPE>(7)), Mat4::IDENTITY);
    director->loadProjectionMatrix(scale, 3);  // no fourth projection stack
    director->initProjectionMatrixStack(4);
    director->loadProjectionMatrix(scale, 3);
    EXPECT_EQ(director->getProjectionMatrix(3), scale);
}

TEST_F(DirectorScenesTest, PointsFlipAgainstTheViewsDesignHeight) {
    GLViewImpl* view = GLViewImpl::createHeadless("test", Size(960, 640));
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    EXPECT_EQ(director->convertToGL(Vec2(10, 20)), Vec2(10, 300));
    EXPECT_EQ(director->convertToUI(Vec2(10, 300)), Vec2(10, 20));
    EXPECT_EQ(director->getWinSize().height, 320);
}

}  // namespace
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/MainScheduler.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/base/WindowFlip.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/renderer/DrawContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/FrameView.h"

// The floors below the director reach it only through what it installs
// there: these check that what is installed follows the director, and goes
// back with it.

namespace duroz2d {
namespace {

class DirectorHandDown : public ::testing::Test {
protected:
    DirectorHandDown() { Director::destroyInstance(); }
    ~DirectorHandDown() override { Director::destroyInstance(); }

    static Mat4 translation(float x, float y) {
        Mat4 matrix;
        Mat4::createTranslation(x, y, 0.0f, &matrix);
        return matrix;
    }
};

TEST_F(DirectorHandDown, WorkQueuedBeforeTheDirectorStartsRunsInItsFrames) {
    int runs = 0;
    Scheduler* early = getMainScheduler();
    early->performFunctionInDurozThread([&] { ++runs; });
    TextureCache* cache = DrawContext::getTextureCache();
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getScheduler(), early);
    EXPECT_EQ(director->getTextureCache(), cache);
    director->stepFrame(0.1f);
    EXPECT_EQ(runs, 1);

    auto* replacement = new Scheduler();
    director->setScheduler(replacement);
    replacement->release();
    EXPECT_EQ(getMainScheduler(), replacement);
}

TEST_F(DirectorHandDown, TheMatrixTopsFollowEveryChangeOfTheStacks) {
    Director* director = Director::getInstance();
    const Mat4 moved = translation(3, 4);
    const Mat4 further = translation(10, 0);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, moved);
    EXPECT_EQ(DrawContext::getModelView(), moved);
    director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, further);
    EXPECT_EQ(DrawContext::getModelView(), moved * further);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    EXPECT_EQ(DrawContext::getModelView(), Mat4::IDENTITY);

    director->loadProjectionMatrix(further, 0);
    director->pushProjectionMatrix(0);
    director->multiplyProjectionMatrix(moved, 0);
    EXPECT_EQ(DrawContext::getProjection(), further * moved);
    director->popProjectionMatrix(0);
    EXPECT_EQ(DrawContext::getProjection(), further);
    // Only the first projection stack is the one drawing reads.
    director->initProjectionMatrixStack(2);
    director->loadProjectionMatrix(moved, 1);
    EXPECT_EQ(DrawContext::getProjection(), Mat4::IDENTITY);
    director->setProjection(Director::Projection::_2D);
    EXPECT_EQ(DrawContext::getProjection(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION));
}

TEST_F(DirectorHandDown, TheWindowFollowsTheViewAndItsDesignSize) {
    Director* director = Director::getInstance();
    EXPECT_EQ(flipAcrossWindow(Vec2(1, 10)), Vec2(1, 630));
    auto* view = new test::FrameView(200, 100);
    director->setOpenGLView(view);
    view->release();
    EXPECT_EQ(flipAcrossWindow(Vec2(1, 10)), Vec2(1, 90));
    const Mat4 before = DrawContext::getProjection();
    view->setDesignResolutionSize(400, 300, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(flipAcrossWindow(Vec2(1, 10)), Vec2(1, 290));
    // The projection followed the new design size at once.
    const Mat4 after = DrawContext::getProjection();
    EXPECT_FALSE(after == before);
    director->setProjection(director->getProjection());
    EXPECT_EQ(DrawContext::getProjection(), after);
}

TEST_F(DirectorHandDown, AViewsTouchesAndKeyboardReachTheDirectorsOfTheMoment) {
    struct KeyboardView : test::FrameView {
        KeyboardView() : FrameView(200, 100) {}
        void setIMEKeyboardState(bool open) override { keyboard.push_back(open); }
        std::vector<bool> keyboard;
    };
    struct Field : IMEDelegate {};
    Director* director = Director::getInstance();
    auto* view = new KeyboardView();  // held past the director's end
    director->setOpenGLView(view);
    auto* dispatcher = new EventDispatcher();
    director->setEventDispatcher(dispatcher);
    dispatcher->release();
    std::vector<Vec2> began;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        began.push_back(touches.front()->getLocation());
    };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    intptr_t ids[] = {1};
    float xs[] = {20};
    float ys[] = {30};
    view->handleTouchesBegin(1, ids, xs, ys);
    EXPECT_EQ(began, (std::vector<Vec2>{Vec2(20, 70)}));

    Field field;
    EXPECT_TRUE(field.attachWithIME());
    EXPECT_TRUE(field.detachWithIME());
    EXPECT_EQ(view->keyboard, (std::vector<bool>{true, false}));
    Director::destroyInstance();
    EXPECT_TRUE(field.attachWithIME());
    EXPECT_EQ(view->keyboard.size(), 2u);
    field.detachWithIME();
    view->release();
}

TEST_F(DirectorHandDown, DestroyingTheDirectorTakesBackWhatItHandedDown) {
    Director* director = Director::getInstance();
    director->setContentScaleFactor(2.0f);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, translation(5, 5));
    auto* view = new test::FrameView(200, 100);
    director->setOpenGLView(view);
    view->release();
    EXPECT_EQ(DrawContext::getRenderer(), director->getRenderer());
    EXPECT_EQ(DrawContext::getContentScaleFactor(), 2.0f);
    int staleRuns = 0;
    director->getScheduler()->performFunctionInDurozThread([&] { ++staleRuns; });
    auto* texture = new Texture2D();
    director->getTextureCache()->addTexture(texture, "kept");

    Director::destroyInstance();
    EXPECT_EQ(DrawContext::getRenderer(), nullptr);
    EXPECT_EQ(DrawContext::getContentScaleFactor(), 1.0f);
    EXPECT_EQ(DrawContext::getProjection(), Mat4::IDENTITY);
    EXPECT_EQ(flipAcrossWindow(Vec2(1, 10)), Vec2(1, kDefaultWindowSize.height - 10));
    director = Director::getInstance();
    director->stepFrame(0.1f);
    EXPECT_EQ(staleRuns, 0);
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("kept"), nullptr);
}

}  // namespace
}  // namespace duroz2d

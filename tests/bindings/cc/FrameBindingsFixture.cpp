#include "tests/bindings/cc/FrameBindingsFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "tests/support/FrameView.h"

namespace duroz2d {
namespace test {

void FrameBindingsFixture::SetUp() {
    if (const char* why = frame.unavailable()) {
        GTEST_SKIP() << why;
    }
    CcBindingsFixture::SetUp();
    target = &frame.target();
    auto* view = new FrameView(64, 64);
    view->setDesignResolutionSize(64, 64, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    view->release();
    director->setProjection(Director::Projection::_2D);
    director->setClearColor(Color4F(0, 0, 0, 1));
}

void FrameBindingsFixture::TearDown() {
    if (!target) {
        return;
    }
    director->end();
    director->mainLoop();
    CcBindingsFixture::TearDown();
    PoolManager::getInstance()->getCurrentPool()->clear();
    GLProgramStateCache::destroyInstance();
    GLProgramCache::destroyInstance();
    Director::destroyInstance();
}

}  // namespace test
}  // namespace duroz2d

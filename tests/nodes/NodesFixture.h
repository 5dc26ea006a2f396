#pragma once
#include <gtest/gtest.h>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {
namespace test {

// The game's nodes without a GL context: textures own made-up GL names,
// the caches go with each test.
class NodesFixture : public ::testing::Test {
protected:
    ~NodesFixture() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        SpriteFrameCache::destroyInstance();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    static Texture2D* texture(int width, int height, GLuint name = 5) {
        auto* made = new Texture2D();
        made->initWithCustomData(name, width, height, true,
                                 Size(static_cast<float>(width), static_cast<float>(height)), PixelFormat::RGBA8888);
        made->autorelease();
        return made;
    }
};

}  // namespace test
}  // namespace duroz2d

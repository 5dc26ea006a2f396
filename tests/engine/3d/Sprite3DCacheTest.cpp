#include <gtest/gtest.h>

#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

const char* kOneGroup = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
const char* kTwoGroups = "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\ng b\nf 3 2 1\n";

TEST(Sprite3DCache, AFileIsParsedOnceUntilItsDataIsRemoved) {
    test::TempDir dir;
    const std::string path = dir.write("m.obj", kOneGroup);
    Sprite3DCache* cache = Sprite3DCache::getInstance();
    cache->removeAllSprite3DData();
    ASSERT_EQ(Sprite3D::create(path)->getMeshCount(), 1);
    EXPECT_NE(cache->getSpriteData(path), nullptr);
    // The file changes on disk: the cache still answers with what it read.
    dir.write("m.obj", kTwoGroups);
    EXPECT_EQ(Sprite3D::create(path)->getMeshCount(), 1);
    cache->removeSprite3DData(path);
    EXPECT_EQ(cache->getSpriteData(path), nullptr);
    EXPECT_EQ(Sprite3D::create(path)->getMeshCount(), 2);
    cache->removeAllSprite3DData();
    EXPECT_EQ(cache->getSpriteData(path), nullptr);
    // A bad file is not kept.
    test::LogCapture logs;
    const std::string bad = dir.write("bad.obj", "v 0 0 0\nf 1 2 3\n");
    EXPECT_EQ(Sprite3D::create(bad), nullptr);
    EXPECT_EQ(cache->getSpriteData(bad), nullptr);
    EXPECT_TRUE(logs.contains("is refused"));
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(Sprite3D, TheBoxOfItsMeshesFollowsTheWorldTransform) {
    test::TempDir dir;
    const std::string path = dir.write("wide.obj", "v -2 -1 0\nv 2 -1 0\nv 2 1 0\nv -2 1 0\nf 1 2 3 4\n");
    Sprite3D* sprite = Sprite3D::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition3D(Vec3(10, 20, 30));
    sprite->setRotation3D(Vec3(0, 0, 90));
    Vec3 min, max;
    sprite->getWorldBox(&min, &max);
    // Turned a quarter about z: 2 high and 4 wide becomes 4 high and 2 wide.
    EXPECT_NEAR(max.x - min.x, 2.0f, 1e-4f);
    EXPECT_NEAR(max.y - min.y, 4.0f, 1e-4f);
    EXPECT_NEAR((min.x + max.x) / 2, 10.0f, 1e-4f);
    EXPECT_NEAR(min.z, 30.0f, 1e-4f);
    Sprite3DCache::getInstance()->removeAllSprite3DData();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
}  // namespace duroz2d

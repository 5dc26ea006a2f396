#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/2d/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/Texture2DPkgReader.h"

namespace duroz2d {
namespace {

TEST(TextureCacheTest, TheCacheTakesOverTheCallersReference) {
    auto* cache = new TextureCache();
    auto* texture = new Texture2D();
    texture->retain();  // the test's own look
    EXPECT_TRUE(cache->addTexture(texture, "/res/a.png"));
    EXPECT_EQ(cache->getTextureForKey("/res/a.png"), texture);
    EXPECT_EQ(cache->getTextureForKey("/res/b.png"), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    cache->removeTextureForKey("/res/a.png");
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("/res/a.png"), nullptr);
    cache->removeTextureForKey("/res/a.png");
    texture->release();
    cache->release();
}

TEST(TextureCacheTest, AddingUnderAKeyReplacesWhatWasThere) {
    auto* cache = new TextureCache();
    auto* first = new Texture2D();
    auto* second = new Texture2D();
    first->retain();
    second->retain();
    cache->addTexture(first, "k");
    cache->addTexture(second, "k");
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("k"), second);
    second->retain();
    cache->addTexture(second, "k");
    EXPECT_EQ(second->getReferenceCount(), 2u) << "the same texture again keeps one reference in the cache";
    EXPECT_FALSE(cache->addTexture(nullptr, "k"));
    EXPECT_EQ(cache->getTextureForKey("k"), second);
    cache->release();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    first->release();
    second->release();
}

TEST(TextureCacheTest, RemoveAllReleasesEveryTexture) {
    auto* cache = new TextureCache();
    auto* a = new Texture2D();
    auto* b = new Texture2D();
    a->retain();
    b->retain();
    cache->addTexture(a, "a");
    cache->addTexture(b, "b");
    cache->removeAllTextures();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("a"), nullptr);
    a->release();
    b->release();
    cache->release();
}

class FixedReader : public Texture2DPkgReader {
public:
    Texture2D* readTexture(const uint8_t*, int32_t) override { return nullptr; }
};

TEST(TextureCacheTest, TheDirectorsCacheHoldsTheInstalledPackageReader) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache, Director::getInstance()->getTextureCache());
    FixedReader reader;
    cache->setPkgReader(&reader);
    EXPECT_EQ(cache->getPkgReader(), &reader);
    cache->setPkgReader(nullptr);
    EXPECT_EQ(cache->getPkgReader(), nullptr);
}

}  // namespace
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "services/ResAsyncLoader.h"
#include "tests/services/LaunchFixture.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/NetworkFixtures.h"

namespace duroz2d {
namespace test {
namespace {

using brinmar::ResAsyncLoader;

// The resource loader as a launched project's entry script uses it: its
// messages and immediate answers, then one load that the frames finish.
class ResAsyncLoaderBindingsTest : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        ResAsyncLoader::destroyInstance();
    }

    void TearDown() override {
        EXPECT_TRUE(stepFramesUntil([] { return ResAsyncLoader::getInstance()->getPendingCount() == 0; }));
        ResAsyncLoader::destroyInstance();
        LaunchFixture::TearDown();
    }
};

TEST_F(ResAsyncLoaderBindingsTest, AScriptLoadsAnImageAndHearsOfItAfterAFrame) {
    const std::string png = writeSolidPng(project, "res/solid.png", 3, 2, 9, 8, 7, 255);
    copyFromTests("res_async_loader.lua", "src/engine.lua");
    copyFromTests("../script_runs/expect.lua", "src/expect.lua");
    ASSERT_TRUE(launch());
    ASSERT_TRUE(logged("[LUA-print] loader bindings: ok")) << testing::PrintToString(logs.lines());
    EXPECT_FALSE(logged("[LUA ERROR]"));
    EXPECT_EQ(eval("#answers"), "4") << "nothing loaded before a frame";

    ASSERT_TRUE(stepFramesUntil([this] { return eval("#answers") == "5"; }));
    EXPECT_EQ(eval("answers[5]"), "6,true," + png);
    Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(png);
    ASSERT_NE(texture, nullptr) << "cached under the image's full path";
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

// Cube maps read from six images through Image, without a GL context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCube.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

class TextureCubeTest : public ::testing::Test {
protected:
    std::string png(const std::string& name, uint32_t width, uint32_t height) {
        const std::vector<unsigned char> bytes = test::encodeSolidRgbaPng(width, height, 10, 20, 30, 255);
        return dir.write(name, std::string(bytes.begin(), bytes.end()));
    }
    // Six faces of the side, the one at `odd` replaced by the file given.
    std::vector<std::string> faces(uint32_t side, int odd = -1, const std::string& oddFile = "") {
        std::vector<std::string> files;
        for (int i = 0; i < 6; ++i) {
            files.push_back(i == odd ? oddFile : png("face" + std::to_string(i) + ".png", side, side));
        }
        return files;
    }
    TextureCube* cube(const std::vector<std::string>& f) {
        return TextureCube::create(f[0], f[1], f[2], f[3], f[4], f[5]);
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::destroyInstance();
    }

    test::TempDir dir;
};

TEST_F(TextureCubeTest, SixSquareFacesOfOneSizeMakeACube) {
    TextureCube* texture = cube(faces(8));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(texture->getPixelsHigh(), 8);
    EXPECT_EQ(texture->getFaceFiles().size(), 6u);
    EXPECT_TRUE(texture->reloadTexture());
}

TEST_F(TextureCubeTest, AFaceThatCannotServeRefusesTheCube) {
    struct Case {
        const char* what;
        int face;
        std::string file;
        const char* line;
    };
    const Case cases[] = {
        {"missing", 2, dir.path() + "none.png", "cannot read the face"},
        {"not square", 4, png("wide.png", 8, 4), "is not square"},
        {"another size", 5, png("big.png", 16, 16), "pixels wide"},
        {"not an image", 0, dir.write("text.png", "not a png"), "cannot read the face"},
    };
    for (const Case& c : cases) {
        test::LogCapture logs;
        EXPECT_EQ(cube(faces(8, c.face, c.file)), nullptr) << c.what;
        EXPECT_TRUE(logs.contains(c.line)) << c.what;
    }
}

}  // namespace
}  // namespace duroz2d

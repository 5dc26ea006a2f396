#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/OpenGL.h"
#include "engine/renderer/Texture2D.h"
#include "services/PackageTextureReader.h"
#include "tests/support/OffscreenGLContext.h"
#include "tools/packwriter/PackageTextureWriter.h"

namespace duroz2d {
namespace brinmar {
namespace {

// Uploads into a real GL context on the X display (Xvfb in the test run);
// skipped where there is none.
class PackageTextureUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!context.available()) {
            GTEST_SKIP() << "no GL context on this display";
        }
        ASSERT_TRUE(GL::isContextCurrent());
    }

    // The GL image of level 0 read back, with its size.
    static std::vector<uint8_t> readBack(const Texture2D* texture, GLenum format, int* width, int* height) {
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> pixels(size_t(*width) * *height * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, pixels.data());
        pixels.resize(size_t(*width) * *height * (format == GL_RGB ? 3 : 4));
        return pixels;
    }

    test::OffscreenGLContext context;
    PackageTextureReader reader;
};

// Bytes placed right before an inaccessible page: a read past them faults.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::string& bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        _length = ((bytes.size() + page - 1) / page + 1) * page;
        _base = static_cast<uint8_t*>(mmap(nullptr, _length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        uint8_t* guard = _base + _length - page;
        mprotect(guard, page, PROT_NONE);
        _data = guard - bytes.size();
        std::memcpy(_data, bytes.data(), bytes.size());
        _size = static_cast<int32_t>(bytes.size());
    }
    ~GuardedBytes() { munmap(_base, _length); }

    const uint8_t* data() const { return _data; }
    int32_t size() const { return _size; }

private:
    uint8_t* _base = nullptr;
    uint8_t* _data = nullptr;
    size_t _length = 0;
    int32_t _size = 0;
};

TEST_F(PackageTextureUploadTest, RowsOfAnyWidthAreUploadedTightlyPackedFromTheCallersBytes) {
    PackageTexture rgb;
    rgb.width = 3;
    rgb.height = 3;
    rgb.type = kTextureTypeRGB888;
    for (int i = 0; i < 27; ++i) {
        rgb.pixels.push_back(static_cast<char>(i * 9));
    }
    GuardedBytes bytes(encodePackageTexture(rgb));
    Texture2D* texture = reader.readTexture(bytes.data(), bytes.size());
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->getName(), 0u);
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels = readBack(texture, GL_RGB, &width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(std::string(pixels.begin(), pixels.end()), rgb.pixels);
    texture->release();
}

TEST_F(PackageTextureUploadTest, AHalvedTextureIsUploadedAtHalfSizeAndReportedAtFull) {
    PackageTexture t;
    t.width = 4;
    t.height = 2;
    t.type = kTextureTypeRGBA4444;
    t.level = 1;
    // Left 2x2 all fields 15 (white), right 2x2 all 0.
    for (int y = 0; y < 2; ++y) {
        t.pixels += std::string(4, '\xFF') + std::string(4, '\0');
    }
    reader.setAutoScaleLevel(1);
    GuardedBytes bytes(encodePackageTexture(t));
    Texture2D* texture = reader.readTexture(bytes.data(), bytes.size());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels = readBack(texture, GL_RGBA, &width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    const std::vector<uint8_t> expected{255, 255, 255, 255, 0, 0, 0, 0};
    EXPECT_EQ(pixels, expected);
    texture->release();
}

TEST_F(PackageTextureUploadTest, Dxt1AndItsAlphaTextureAreUploadedCompressed) {
    if (!GLEW_EXT_texture_compression_s3tc) {
        GTEST_SKIP() << "this GL has no DXT1 textures";
    }
    PackageTexture t;
    t.width = 4;
    t.height = 4;
    t.type = kTextureTypeDXT1;
    t.pixels = solidDXT1Block(0xF800);  // red
    t.alpha = solidDXT1Block(0xFFFF);   // white
    GuardedBytes bytes(encodePackageTexture(t));
    Texture2D* texture = reader.readTexture(bytes.data(), bytes.size());
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->getAlphaTexture(), nullptr);
    int width = 0;
    int height = 0;
    std::vector<uint8_t> colour = readBack(texture, GL_RGB, &width, &height);
    EXPECT_EQ(width, 4);
    ASSERT_EQ(colour.size(), 48u);
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 0);
    EXPECT_EQ(colour[2], 0);
    std::vector<uint8_t> alpha = readBack(texture->getAlphaTexture(), GL_RGB, &width, &height);
    EXPECT_EQ(width, 4);
    ASSERT_EQ(alpha.size(), 48u);
    EXPECT_EQ(alpha[47], 255);
    GLint compressed = 0;
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
    EXPECT_EQ(compressed, GL_TRUE);
    texture->release();
}

TEST_F(PackageTextureUploadTest, ATextureGivesBackItsNameWhenItGoes) {
    PackageTexture t;
    t.width = 1;
    t.height = 1;
    t.type = kTextureTypeA8;
    t.pixels = "\x80";
    std::string bytes = encodePackageTexture(t);
    Texture2D* texture = reader.readTexture(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    ASSERT_NE(texture, nullptr);
    GLuint name = texture->getName();
    EXPECT_TRUE(glIsTexture(name));
    texture->release();
    EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

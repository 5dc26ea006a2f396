#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Image.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

using Bytes = std::vector<unsigned char>;

// A TGA header of the type (2 plain, 10 run-length), size and depth;
// topFirst sets the descriptor's top-left origin bit.
Bytes tgaHeader(unsigned char type, int width, int height, unsigned char bits, bool topFirst) {
    return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            static_cast<unsigned char>(width), static_cast<unsigned char>(width >> 8),
            static_cast<unsigned char>(height), static_cast<unsigned char>(height >> 8), bits,
            static_cast<unsigned char>(topFirst ? 0x20 : 0)};
}

Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes decoded(const Bytes& file, Image* image) {
    if (!image->initWithImageData(file.data(), static_cast<ssize_t>(file.size()))) {
        return {};
    }
    return Bytes(image->getData(), image->getData() + image->getDataLen());
}

TEST(ImageTga, PlainAndRunLengthFilesOfEitherDepthAndRowOrderDecode) {
    // 2 x 2 pixels: top row red, green; bottom row blue, white; as RGB rows from the top.
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const Bytes rgba = {255, 0, 0, 10, 0, 255, 0, 20, 0, 0, 255, 30, 255, 255, 255, 40};
    const struct {
        const char* what;
        Bytes file;
        Bytes pixels;
    } cases[] = {
        {"plain 24-bit, bottom row first",
         join(tgaHeader(2, 2, 2, 24, false), {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0}), rgb},
        {"plain 32-bit, top row first",
         join(tgaHeader(2, 2, 2, 32, true), {0, 0, 255, 10, 0, 255, 0, 20, 255, 0, 0, 30, 255, 255, 255, 40}), rgba},
        {"run-length 24-bit: a raw packet and a run",
         join(tgaHeader(10, 2, 2, 24, true), {0x02, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0x80, 255, 255, 255}), rgb},
        {"run-length 32-bit: one run over a row",
         join(tgaHeader(10, 2, 1, 32, true), {0x81, 1, 2, 3, 4}), Bytes{3, 2, 1, 4, 3, 2, 1, 4}},
    };
    for (const auto& c : cases) {
        Image image;
        EXPECT_EQ(decoded(c.file, &image), c.pixels) << c.what;
        EXPECT_EQ(image.getFileType(), Image::Format::TGA) << c.what;
        EXPECT_FALSE(image.hasPremultipliedAlpha()) << c.what;
    }
}

TEST(ImageTga, HostileAndShortFilesAreRefusedWithALine) {
    test::LogCapture logs;
    const struct {
        const char* what;
        Bytes file;
        const char* line;
    } cases[] = {
        {"a size past the limits", join(tgaHeader(2, 20000, 20000, 24, false), {1, 2, 3}),
         "20000 x 20000 pixels exceed the image size limit"},
        {"plain pixels cut short", join(tgaHeader(2, 2, 2, 24, false), {1, 2, 3}), "the pixel data ends early"},
        {"a run-length packet cut short", join(tgaHeader(10, 4, 4, 32, false), {0x85, 1, 2}),
         "the pixel data ends early"},
        {"a greyscale file", join(tgaHeader(3, 2, 2, 8, false), {1, 2, 3, 4}), "unrecognised image data"},
    };
    for (const auto& c : cases) {
        logs.clear();
        Image image;
        EXPECT_TRUE(decoded(c.file, &image).empty()) << c.what;
        EXPECT_TRUE(logs.contains(c.line)) << c.what << ": " << (logs.lines().empty() ? "" : logs.lines().back());
    }
}

}  // namespace
}  // namespace duroz2d

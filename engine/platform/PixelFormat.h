#pragma once

namespace duroz2d {

// Pixel layouts of texture data. Texture2D aliases this type as
// Texture2D::PixelFormat; scripts see the values as integers, so the order
// is fixed.
enum class PixelFormat {
    AUTO,
    BGRA8888,
    RGBA8888,
    RGB888,
    RGB565,
    A8,
    I8,
    AI88,
    RGBA4444,
    RGB5A1,
    PVRTC4,
    PVRTC4A,
    PVRTC2,
    PVRTC2A,
    ETC,
    S3TC_DXT1,
    S3TC_DXT3,
    S3TC_DXT5,
    ATC_RGB,
    ATC_EXPLICIT_ALPHA,
    ATC_INTERPOLATED_ALPHA,
    DEFAULT = AUTO,
    NONE = -1
};

// What the rest of the engine needs to know about a layout. AUTO and NONE
// name no layout and describe as zero bits, opaque, uncompressed.
struct PixelFormatInfo {
    int bitsPerPixel;
    bool compressed;
    bool alpha;
};

PixelFormatInfo getPixelFormatInfo(PixelFormat format);

}  // namespace duroz2d

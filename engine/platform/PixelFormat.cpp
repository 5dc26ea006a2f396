#include "engine/platform/PixelFormat.h"

namespace duroz2d {

PixelFormatInfo getPixelFormatInfo(PixelFormat format) {
    switch (format) {
        case PixelFormat::BGRA8888:
        case PixelFormat::RGBA8888: return {32, false, true};
        case PixelFormat::RGB888: return {24, false, false};
        case PixelFormat::RGB565: return {16, false, false};
        case PixelFormat::A8: return {8, false, true};
        case PixelFormat::I8: return {8, false, false};
        case PixelFormat::AI88:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1: return {16, false, true};
        case PixelFormat::PVRTC4: return {4, true, false};
        case PixelFormat::PVRTC4A: return {4, true, true};
        case PixelFormat::PVRTC2: return {2, true, false};
        case PixelFormat::PVRTC2A: return {2, true, true};
        case PixelFormat::ETC: return {4, true, false};
        // DXT1 is treated as its opaque variant: its one-bit alpha is not
        // something a sprite's blend function can rely on.
        case PixelFormat::S3TC_DXT1: return {4, true, false};
        case PixelFormat::S3TC_DXT3:
        case PixelFormat::S3TC_DXT5: return {8, true, true};
        case PixelFormat::ATC_RGB: return {4, true, false};
        case PixelFormat::ATC_EXPLICIT_ALPHA:
        case PixelFormat::ATC_INTERPOLATED_ALPHA: return {8, true, true};
        case PixelFormat::AUTO:
        case PixelFormat::NONE: break;
    }
    return {0, false, false};
}

}  // namespace duroz2d

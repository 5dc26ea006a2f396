#include "engine/renderer/Texture2D.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/OpenGL.h"

namespace duroz2d {

namespace {

PixelFormat g_defaultAlphaPixelFormat = PixelFormat::RGBA8888;

bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Whether pixels of the decoded format can be rewritten in the target one:
// any uncompressed layout but BGRA, and no alpha-only layout from pixels
// that have no alpha.
bool convertsTo(PixelFormat from, PixelFormat to) {
    PixelFormatInfo target = getPixelFormatInfo(to);
    if (target.bitsPerPixel == 0 || target.compressed || to == PixelFormat::BGRA8888) {
        return false;
    }
    if (from == PixelFormat::RGB888) {
        return to != PixelFormat::A8;
    }
    return from == PixelFormat::RGBA8888;
}

}  // namespace

Texture2D::Texture2D() { _texParams = {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}; }

Texture2D::~Texture2D() {
    DUROZ_SAFE_RELEASE(_alphaTexture);
    DUROZ_SAFE_RELEASE(_glProgram);
    releaseGLTexture();
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { g_defaultAlphaPixelFormat = format; }

PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, g_defaultAlphaPixelFormat); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D: no texture from an empty image");
        return false;
    }
    PixelFormat own = image->getRenderFormat();
    PixelFormat chosen = own;
    if (format != PixelFormat::AUTO && format != PixelFormat::NONE && format != own) {
        if (!image->isCompressed() && convertsTo(own, format)) {
            chosen = format;
        } else {
            log("Texture2D: cannot convert the image's pixels to format %d; the texture keeps format %d",
                static_cast<int>(format), static_cast<int>(own));
        }
    }
    _pixelFormat = chosen;
    _pixelsWide = image->getWidth();
    _pixelsHigh = image->getHeight();
    _contentSize = Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    _maxS = 1.0f;
    _maxT = 1.0f;
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    _hasMipmaps = image->getNumberOfMipmaps() > 1;
    _filePath = image->getFilePath();
    return true;
}

bool Texture2D::initWithCustomData(GLuint name, int pixelsWide, int pixelsHigh, bool hasPremultipliedAlpha,
                                   const Size& contentSize, PixelFormat format) {
    if (name != _name) {
        releaseGLTexture();
        _name = name;
    }
    if (pixelsWide <= 0 || pixelsHigh <= 0 || getPixelFormatInfo(format).bitsPerPixel == 0) {
        releaseGLTexture();
        return false;
    }
    _pixelFormat = format;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _maxS = 1.0f;
    _maxT = 1.0f;
    _hasPremultipliedAlpha = hasPremultipliedAlpha;
    _hasMipmaps = false;
    _filePath.clear();
    return true;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& textDefinition) {
    if (!text || !*text) {
        return false;
    }
    log("Texture2D: no text renderer yet; \"%s\" in %s is not drawn", text, textDefinition._fontName.c_str());
    return false;
}

bool Texture2D::initWithString(const char* text, const std::string& fontName, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment, bool enableWrap,
                               int overflow) {
    FontDefinition definition;
    definition._fontName = fontName;
    definition._fontSize = static_cast<int>(fontSize);
    definition._dimensions = dimensions;
    definition._alignment = hAlignment;
    definition._vertAlignment = vAlignment;
    definition._enableWrap = enableWrap;
    definition._overflow = overflow;
    return initWithString(text, definition);
}

const char* Texture2D::getStringForFormat() const {
    switch (_pixelFormat) {
        case PixelFormat::BGRA8888: return "BGRA8888";
        case PixelFormat::RGBA8888: return "RGBA8888";
        case PixelFormat::RGB888: return "RGB888";
        case PixelFormat::RGB565: return "RGB565";
        case PixelFormat::A8: return "A8";
        case PixelFormat::I8: return "I8";
        case PixelFormat::AI88: return "AI88";
        case PixelFormat::RGBA4444: return "RGBA4444";
        case PixelFormat::RGB5A1: return "RGB5A1";
        case PixelFormat::PVRTC4: return "PVRTC4";
        case PixelFormat::PVRTC4A: return "PVRTC4A";
        case PixelFormat::PVRTC2: return "PVRTC2";
        case PixelFormat::PVRTC2A: return "PVRTC2A";
        case PixelFormat::ETC: return "ETC";
        case PixelFormat::S3TC_DXT1: return "S3TC_DXT1";
        case PixelFormat::S3TC_DXT3: return "S3TC_DXT3";
        case PixelFormat::S3TC_DXT5: return "S3TC_DXT5";
        case PixelFormat::ATC_RGB: return "ATC_RGB";
        case PixelFormat::ATC_EXPLICIT_ALPHA: return "ATC_EXPLICIT_ALPHA";
        case PixelFormat::ATC_INTERPOLATED_ALPHA: return "ATC_INTERPOLATED_ALPHA";
        case PixelFormat::AUTO:
        case PixelFormat::NONE: break;
    }
    return "unknown pixel format";
}

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) const {
    return static_cast<unsigned int>(getPixelFormatInfo(format).bitsPerPixel);
}

unsigned int Texture2D::getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(_pixelFormat); }

// Points and pixels are one until the director has a content scale.
Size Texture2D::getContentSize() const { return _contentSize; }

std::string Texture2D::getDescription() const {
    char text[160];
    std::snprintf(text, sizeof(text), "<Texture2D | Name = %u | Dimensions = %d x %d | Format = %s>", _name,
                  _pixelsWide, _pixelsHigh, getStringForFormat());
    return text;
}

GLuint Texture2D::getAlphaTextureName() const { return _alphaTexture ? _alphaTexture->getName() : 0; }

void Texture2D::releaseGLTexture() {
    GL::deleteTexture(_name);
    _name = 0;
}

void Texture2D::setAlphaTexture(Texture2D* alphaTexture) {
    DUROZ_SAFE_RETAIN(alphaTexture);
    DUROZ_SAFE_RELEASE(_alphaTexture);
    _alphaTexture = alphaTexture;
}

void Texture2D::setGLProgram(GLProgram* program) {
    DUROZ_SAFE_RETAIN(program);
    DUROZ_SAFE_RELEASE(_glProgram);
    _glProgram = program;
}

void Texture2D::setAliasTexParameters() {
    _antialiasEnabled = false;
    applyFilter();
}

void Texture2D::setAntiAliasTexParameters() {
    _antialiasEnabled = true;
    applyFilter();
}

void Texture2D::applyFilter() {
    if (_hasMipmaps) {
        _texParams.minFilter = _antialiasEnabled ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    } else {
        _texParams.minFilter = _antialiasEnabled ? GL_LINEAR : GL_NEAREST;
    }
    _texParams.magFilter = _antialiasEnabled ? GL_LINEAR : GL_NEAREST;
}

void Texture2D::generateMipmap() {
    if (!isPowerOfTwo(_pixelsWide) || !isPowerOfTwo(_pixelsHigh)) {
        log("Texture2D: mipmaps need sides that are powers of two, not %d x %d", _pixelsWide, _pixelsHigh);
        return;
    }
    _hasMipmaps = true;
    applyFilter();
}

}  // namespace duroz2d

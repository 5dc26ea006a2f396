// GLEW first: it refuses to follow another GL header, and its values
// stand in for the few that GLTypes.h defines.
#include <GL/glew.h>

#include "engine/renderer/Texture2D.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/DrawContext.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {

namespace {

PixelFormat g_defaultAlphaPixelFormat = PixelFormat::RGBA8888;
Texture2D::TextImageRenderer g_textImageRenderer = nullptr;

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

struct GLLayout {
    GLenum format;
    GLenum type;
};

// How GL takes the pixels of an uncompressed format; {0, 0} for the others.
GLLayout glLayoutOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return {GL_RGBA, GL_UNSIGNED_BYTE};
        case PixelFormat::RGB888: return {GL_RGB, GL_UNSIGNED_BYTE};
        case PixelFormat::RGB565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case PixelFormat::RGBA4444: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case PixelFormat::RGB5A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case PixelFormat::A8: return {GL_ALPHA, GL_UNSIGNED_BYTE};
        case PixelFormat::I8: return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
        case PixelFormat::AI88: return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
        default: return {0, 0};
    }
}

// Rec. 601 luma, rounded, as the intensity formats take it.
uint8_t intensity(const uint8_t* rgb) {
    return static_cast<uint8_t>((rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114 + 500) / 1000);
}

uint16_t packed(unsigned r, unsigned rBits, unsigned g, unsigned gBits, unsigned b, unsigned bBits, unsigned a,
                unsigned aBits) {
    auto keep = [](unsigned value, unsigned bits) { return bits == 0 ? 0u : value >> (8 - bits); };
    return static_cast<uint16_t>(keep(r, rBits) << (gBits + bBits + aBits) | keep(g, gBits) << (bBits + aBits) |
                                 keep(b, bBits) << aBits | keep(a, aBits));
}

// One pixel of 8-bit RGBA written in the target layout; returns its size.
size_t writePixel(const uint8_t* rgba, PixelFormat to, uint8_t* out) {
    uint16_t word = 0;
    switch (to) {
        case PixelFormat::RGBA8888:
            for (int i = 0; i < 4; ++i) {
                out[i] = rgba[i];
            }
            return 4;
        case PixelFormat::RGB888:
            for (int i = 0; i < 3; ++i) {
                out[i] = rgba[i];
            }
            return 3;
        case PixelFormat::A8: out[0] = rgba[3]; return 1;
        case PixelFormat::I8: out[0] = intensity(rgba); return 1;
        case PixelFormat::AI88:
            out[0] = intensity(rgba);
            out[1] = rgba[3];
            return 2;
        case PixelFormat::RGB565: word = packed(rgba[0], 5, rgba[1], 6, rgba[2], 5, 0, 0); break;
        case PixelFormat::RGBA4444: word = packed(rgba[0], 4, rgba[1], 4, rgba[2], 4, rgba[3], 4); break;
        case PixelFormat::RGB5A1: word = packed(rgba[0], 5, rgba[1], 5, rgba[2], 5, rgba[3], 1); break;
        default: return 0;
    }
    // GL reads packed 16-bit pixels in the machine's byte order.
    std::memcpy(out, &word, sizeof(word));
    return 2;
}

// The image's decoded pixels (RGBA8888 or RGB888) in the target layout.
std::vector<uint8_t> convertPixels(const Image& image, PixelFormat to) {
    const bool alpha = image.getRenderFormat() == PixelFormat::RGBA8888;
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    const size_t outBytes = static_cast<size_t>(getPixelFormatInfo(to).bitsPerPixel / 8);
    std::vector<uint8_t> out(count * outBytes);
    const uint8_t* in = image.getData();
    uint8_t rgba[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* pixel = in + i * (alpha ? 4 : 3);
        for (int c = 0; c < (alpha ? 4 : 3); ++c) {
            rgba[c] = pixel[c];
        }
        writePixel(rgba, to, out.data() + i * outBytes);
    }
    return out;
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

// The default format is for pixels with alpha: an opaque image keeps its
// own layout rather than gaining an alpha channel it does not use.
bool Texture2D::initWithImage(Image* image) {
    return initWithImage(image, image && image->hasAlpha() ? g_defaultAlphaPixelFormat : PixelFormat::AUTO);
}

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
    _hasMipmaps = false;
    _filePath = image->getFilePath();
    upload(*image);
    return true;
}

void Texture2D::upload(const Image& image) {
    GLLayout layout = glLayoutOf(_pixelFormat);
    if (layout.format == 0 || !GL::isContextCurrent()) {
        return;
    }
    if (_name == 0) {
        _name = GL::genTexture();
    }
    std::vector<uint8_t> converted;
    const void* pixels = image.getData();
    if (_pixelFormat != image.getRenderFormat()) {
        converted = convertPixels(image, _pixelFormat);
        pixels = converted.data();
    }
    // Rows are packed: a row of an odd-width RGB888 or A8 image is not a
    // multiple of four bytes.
    const int rowBytes = _pixelsWide * getPixelFormatInfo(_pixelFormat).bitsPerPixel / 8;
    GL::pixelStorei(GL_UNPACK_ALIGNMENT, rowBytes % 8 == 0 ? 8 : rowBytes % 4 == 0 ? 4 : rowBytes % 2 == 0 ? 2 : 1);
    GL::bindTexture2D(_name);
    GL::texImage2D(_pixelsWide, _pixelsHigh, layout.format, layout.type, pixels);
    applyTexParameters();
}

void Texture2D::applyTexParameters() {
    if (_name == 0) {
        return;
    }
    GL::bindTexture2D(_name);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(_texParams.minFilter));
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(_texParams.magFilter));
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(_texParams.wrapS));
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(_texParams.wrapT));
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

void Texture2D::setTextImageRenderer(TextImageRenderer renderer) { g_textImageRenderer = renderer; }

bool Texture2D::initWithString(const char* text, const FontDefinition& textDefinition) {
    if (!text || !*text) {
        return false;
    }
    if (!g_textImageRenderer) {
        log("Texture2D: no text renderer is installed; \"%s\" in %s is not drawn", text,
            textDefinition._fontName.c_str());
        return false;
    }
    auto* image = new Image();
    const bool made = g_textImageRenderer(text, textDefinition, *image) && initWithImage(image, PixelFormat::RGBA8888);
    image->release();
    return made;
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

void Texture2D::drawAtPoint(const Vec2& point) {
    const Size size = getContentSize();
    drawQuad(Rect(point.x, point.y, size.width, size.height));
}

void Texture2D::drawInRect(const Rect& rect) { drawQuad(rect); }

void Texture2D::drawQuad(const Rect& rect) {
    if (_name == 0 || !GL::isContextCurrent()) {
        return;
    }
    GLProgram* program =
        _glProgram ? _glProgram : GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE);
    if (!program) {
        return;
    }
    const GLfloat left = rect.getMinX(), right = rect.getMaxX(), bottom = rect.getMinY(), top = rect.getMaxY();
    const GLfloat vertices[] = {left, bottom, right, bottom, left, top, right, top};
    // Rows were uploaded top first: the top of the picture is at t = 0.
    const GLfloat coordinates[] = {0.0f, _maxT, _maxS, _maxT, 0.0f, 0.0f, _maxS, 0.0f};
    program->use();
    program->setUniformsForBuiltins();
    GL::bindTexture2D(_name);
    GL::bindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_TEX_COORD);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, false, 0, vertices);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, false, 0, coordinates);
    GL::drawArrays(GL_TRIANGLE_STRIP, 0, 4);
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

Size Texture2D::getContentSize() const {
    const float factor = DrawContext::getContentScaleFactor();
    return Size(_contentSize.width / factor, _contentSize.height / factor);
}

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
    applyTexParameters();
}

void Texture2D::setTexParameters(const TexParams& params) {
    _texParams = params;
    applyTexParameters();
}

void Texture2D::generateMipmap() {
    if (!isPowerOfTwo(_pixelsWide) || !isPowerOfTwo(_pixelsHigh)) {
        log("Texture2D: mipmaps need sides that are powers of two, not %d x %d", _pixelsWide, _pixelsHigh);
        return;
    }
    if (_name != 0) {
        GL::bindTexture2D(_name);
        GL::generateMipmap();
    }
    _hasMipmaps = true;
    applyFilter();
}

}  // namespace duroz2d

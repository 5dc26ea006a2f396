#include "engine/renderer/Texture2D.h"

#include "engine/renderer/OpenGL.h"

namespace duroz2d {

Texture2D::~Texture2D() {
    DUROZ_SAFE_RELEASE(_alphaTexture);
    deleteName();
}

void Texture2D::deleteName() {
    GL::deleteTexture(_name);
    _name = 0;
}

bool Texture2D::initWithCustomData(GLuint name, int pixelsWide, int pixelsHigh, bool hasPremultipliedAlpha,
                                   const Size& contentSize, PixelFormat format) {
    if (name != _name) {
        deleteName();
        _name = name;
    }
    if (pixelsWide <= 0 || pixelsHigh <= 0 || getPixelFormatInfo(format).bitsPerPixel == 0) {
        deleteName();
        return false;
    }
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    _pixelFormat = format;
    _hasPremultipliedAlpha = hasPremultipliedAlpha;
    return true;
}

void Texture2D::setAlphaTexture(Texture2D* alphaTexture) {
    if (alphaTexture == _alphaTexture) {
        return;
    }
    DUROZ_SAFE_RETAIN(alphaTexture);
    DUROZ_SAFE_RELEASE(_alphaTexture);
    _alphaTexture = alphaTexture;
}

}  // namespace duroz2d

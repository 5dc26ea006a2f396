#pragma once
#include "engine/base/GLTypes.h"
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/renderer/PixelFormat.h"

namespace duroz2d {

// A GL texture: its name, its size in pixels and in points, its pixel
// layout, and optionally a second texture that carries its alpha.
class Texture2D : public Ref {
public:
    using PixelFormat = duroz2d::PixelFormat;

    // Minification and magnification filters and the wrap modes, as the
    // GL enums themselves.
    struct _TexParams {
        GLuint minFilter;
        GLuint magFilter;
        GLuint wrapS;
        GLuint wrapT;
    };
    using TexParams = _TexParams;

    Texture2D() = default;
    ~Texture2D() override;

    // Takes a GL texture whose image is already uploaded. The texture owns
    // the name from here on and deletes it when it goes, also when it
    // refuses the data: a size of zero or a format that names no layout.
    bool initWithCustomData(GLuint name, int pixelsWide, int pixelsHigh, bool hasPremultipliedAlpha,
                            const Size& contentSize, PixelFormat format);

    // Retained; null removes it.
    void setAlphaTexture(Texture2D* alphaTexture);
    Texture2D* getAlphaTexture() const { return _alphaTexture; }

    GLuint getName() const { return _name; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    const Size& getContentSize() const { return _contentSize; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }

private:
    void deleteName();

    GLuint _name = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSize;
    PixelFormat _pixelFormat = PixelFormat::NONE;
    bool _hasPremultipliedAlpha = false;
    Texture2D* _alphaTexture = nullptr;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::Texture2D);

#pragma once
#include <string>

#include "engine/base/FontDefinition.h"
#include "engine/base/GLTypes.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/platform/PixelFormat.h"

namespace duroz2d {

class GLProgram;
class Image;

// A texture: its size in pixels and in points, its pixel format, its
// sampling parameters, what it is drawn with, and the GL texture that holds
// its pixels. A texture from an image uploads it when a GL context is
// current on the calling thread (converted to the texture's format); with
// none its GL name stays 0 and the rest still holds. A texture made from
// custom data owns the GL name it was given.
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

    Texture2D();
    ~Texture2D() override;

    // The format of textures made from images with alpha when no format is
    // asked for; RGBA8888 unless set.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    // Takes the image's size and a pixel format: the one asked for when the
    // image's own converts to it, else the image's own. AUTO and NONE keep
    // the image's own; without a format an image with alpha takes the
    // default alpha format. False for a null or empty image. Uploads into
    // the texture's GL name (made on the first upload).
    bool initWithImage(Image* image, PixelFormat format);
    bool initWithImage(Image* image);

    // Takes a GL texture whose image is already uploaded. The texture owns
    // the name from here on and deletes it when it goes, also when it
    // refuses the data: a size of zero or a format that names no layout.
    bool initWithCustomData(GLuint name, int pixelsWide, int pixelsHigh, bool hasPremultipliedAlpha,
                            const Size& contentSize, PixelFormat format);

    // Draws text into an image for initWithString. The fonts live in a
    // floor above the textures, which installs it (the director's file
    // does, as the program starts).
    using TextImageRenderer = bool (*)(const char* text, const FontDefinition& definition, Image& out);
    static void setTextImageRenderer(TextImageRenderer renderer);

    // A texture of rendered text, RGBA8888 with premultiplied alpha, its
    // size that of the definition's box (a zero side: of the text). False
    // at once for an empty text, and with a line for text that cannot be
    // drawn or when no text renderer is installed.
    virtual bool initWithString(const char* text, const FontDefinition& textDefinition);
    bool initWithString(const char* text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(0, 0), TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP, bool enableWrap = true, int overflow = 0);

    PixelFormat getPixelFormat() const { return _pixelFormat; }
    // The format's name ("RGBA8888"), or "unknown pixel format".
    const char* getStringForFormat() const;
    // 0 for AUTO and NONE.
    unsigned int getBitsPerPixelForFormat(PixelFormat format) const;
    unsigned int getBitsPerPixelForFormat() const;

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // In points: the size in pixels over the director's content scale factor.
    Size getContentSize() const;
    const Size& getContentSizeInPixels() const { return _contentSize; }
    GLfloat getMaxS() const { return _maxS; }
    void setMaxS(GLfloat maxS) { _maxS = maxS; }
    GLfloat getMaxT() const { return _maxT; }
    void setMaxT(GLfloat maxT) { _maxT = maxT; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    // The file the image came from; empty for other textures.
    std::string getPath() const { return _filePath; }
    std::string getDescription() const;

    GLuint getName() const { return _name; }
    // The name of the alpha texture, 0 without one.
    GLuint getAlphaTextureName() const;
    // Deletes the GL texture the texture owns.
    void releaseGLTexture();
    // Retained; null removes it.
    void setAlphaTexture(Texture2D* alphaTexture);
    Texture2D* getAlphaTexture() const { return _alphaTexture; }

    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _glProgram; }

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _texParams; }
    // Nearest or linear sampling, the mipmap variant once there are mipmaps.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    bool isAntialiased() const { return _antialiasEnabled; }
    // Only a texture whose sides are powers of two has mipmaps.
    void generateMipmap();
    bool hasMipmaps() const { return _hasMipmaps; }

    // Draws the texture at once through the current GL context, its
    // bottom-left corner at the point (in its content size) or stretched
    // over the rectangle, with its program (the position-texture program
    // when it has none) under the matrices the renderer was handed.
    void drawAtPoint(const Vec2& point);
    void drawInRect(const Rect& rect);

private:
    void drawQuad(const Rect& rect);
    void applyFilter();
    void upload(const Image& image);
    void applyTexParameters();

    PixelFormat _pixelFormat = PixelFormat::NONE;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    GLuint _name = 0;
    GLfloat _maxS = 0.0f;
    GLfloat _maxT = 0.0f;
    Size _contentSize;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    bool _antialiasEnabled = true;
    TexParams _texParams;
    std::string _filePath;
    Texture2D* _alphaTexture = nullptr;
    GLProgram* _glProgram = nullptr;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::Texture2D);

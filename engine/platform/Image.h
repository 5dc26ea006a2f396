#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "engine/base/Data.h"
#include "engine/base/Ref.h"
#include "engine/platform/PixelFormat.h"

namespace duroz2d {

// Decoded pixels of one picture, ready to become a texture. PNG, JPEG and
// true-colour TGA (24 or 32 bits, plain or run-length) are decoded, TGA's
// colours left straight; the other formats are recognised by their signature and refused,
// so that the log says what the file was rather than that it was garbage.
//
// Decoded data is always 8 bits per channel, rows top to bottom with no
// padding: RGBA8888 for anything with alpha (including a PNG's transparent
// colour), RGB888 otherwise.
//
// Every init starts from an empty image; a failed init leaves it empty and
// logs one line saying why.
class Image : public Ref {
public:
    enum class Format { JPG, PNG, TIFF, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

    // Limits a hostile file cannot talk the decoder past: each side, and the
    // decoded bytes (also the JPEG decoder's working memory).
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxDataBytes = size_t(256) * 1024 * 1024;

    Image();
    ~Image() override;

    // Whether PNG colours are multiplied by their alpha on decode (on by
    // default: the renderer blends with premultiplied alpha). Applies to
    // images decoded afterwards, from any thread.
    static void setPNGPremultipliedAlphaEnabled(bool enabled);
    // Kept for PVR data, which this engine recognises but does not decode.
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

    // The format the bytes announce by their signature; UNKNOWN when none.
    static Format detectFormat(const unsigned char* data, ssize_t dataLen);

    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // RGBA8888 pixels, width * height * 4 bytes of them (more are ignored).
    // Only 8 bits per component are understood.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                         int bitsPerComponent, bool preMulti = false);

    unsigned char* getData() const { return _data.getBytes(); }
    ssize_t getDataLen() const { return _data.getSize(); }
    Format getFileType() const { return _fileType; }
    PixelFormat getRenderFormat() const { return _renderFormat; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // 1 for every decoded image; 0 while empty.
    int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    std::string getFilePath() const { return _filePath; }

    int getBitPerPixel() const;
    bool hasAlpha() const;
    bool isCompressed() const;

    // Writes a PNG or a JPEG, chosen by the extension (".png", ".jpg",
    // ".jpeg", any case). With isToRGB an RGBA image loses its alpha; a JPEG
    // always does. Files hold straight (not premultiplied) colour.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

private:
    void reset();
    bool keepDecoded(unsigned char* pixels, int width, int height, bool alpha, Format type);

    Data _data;
    int _width = 0;
    int _height = 0;
    Format _fileType = Format::UNKNOWN;
    PixelFormat _renderFormat = PixelFormat::NONE;
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = false;
    std::string _filePath;
};

DUROZ_REF_AT_OFFSET_ZERO(Image);

}  // namespace duroz2d

#include "engine/platform/Image.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

std::atomic<bool> g_pngPremultiplyEnabled{true};
std::atomic<bool> g_pvrHavePremultipliedAlpha{false};

// Deflate cannot expand one byte into more than this many. A PNG whose rows
// could not come out of the bytes it has is refused before its pixel buffer
// is allocated, so a few hundred hostile bytes never cost hundreds of MiB.
constexpr size_t kMaxDeflateRatio = 1032;
// Ancillary chunks (text, profiles) are kept small whatever they claim.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8 * 1024 * 1024;
constexpr size_t kErrorLength = 200;

const char* formatName(Image::Format format) {
    switch (format) {
        case Image::Format::JPG: return "JPEG";
        case Image::Format::PNG: return "PNG";
        case Image::Format::TIFF: return "TIFF";
        case Image::Format::WEBP: return "WebP";
        case Image::Format::PVR: return "PVR";
        case Image::Format::ETC: return "ETC";
        case Image::Format::S3TC: return "S3TC";
        case Image::Format::ATITC: return "ATITC";
        case Image::Format::TGA: return "TGA";
        case Image::Format::RAW_DATA: return "raw";
        case Image::Format::UNKNOWN: break;
    }
    return "unknown";
}

bool startsWith(const unsigned char* data, size_t dataLen, size_t offset, const char* magic, size_t magicLen) {
    return dataLen >= offset + magicLen && std::memcmp(data + offset, magic, magicLen) == 0;
}

// Fills error and returns false when the decoded pixels would break a limit.
bool fitsLimits(size_t width, size_t height, size_t channels, char* error) {
    if (width == 0 || height == 0 || width > size_t(Image::kMaxSide) || height > size_t(Image::kMaxSide) ||
        width * height * channels > Image::kMaxDataBytes) {
        std::snprintf(error, kErrorLength, "%zu x %zu pixels exceed the image size limit", width, height);
        return false;
    }
    return true;
}

// A file's bytes on their way to 8-bit RGB or RGBA rows.
struct ImageInput {
    const unsigned char* data;
    size_t size;
    unsigned char* pixels;  // malloc'd; the caller's on success
    unsigned width;
    unsigned height;
    int channels;
    char error[kErrorLength];
};

// Rows of 8-bit RGB or RGBA pixels on their way into an open file.
struct ImageOutput {
    FILE* file;
    const unsigned char* pixels;
    int width;
    int height;
    int channels;
    char error[kErrorLength];
};

// ---- libpng -------------------------------------------------------------
// libpng reports errors by longjmp. Everything a jump must clean up lives
// in these plain structs, and no function between setjmp and the jump owns
// a C++ object.

void pngError(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), kErrorLength, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (odd colour profiles and the like) do not stop a decode.
void pngWarning(png_structp, png_const_charp) {}

struct PngReader {
    ImageInput* in;
    size_t offset;
    png_structp png;
    png_infop info;
    png_bytep* rows;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > reader->in->size - reader->offset) {
        png_error(png, "truncated data");
    }
    std::memcpy(out, reader->in->data + reader->offset, length);
    reader->offset += length;
}

// Every colour type comes out as 8-bit RGB or RGBA.
void setPngTransforms(png_structp png, png_infop info) {
    int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (png_get_bit_depth(png, info) == 16) {
        png_set_scale_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

void readPngImage(PngReader* r) {
    ImageInput* in = r->in;
    png_set_read_fn(r->png, r, pngRead);
    png_set_chunk_malloc_max(r->png, kMaxPngChunkBytes);
    png_read_info(r->png, r->info);

    // Nothing proportional to the size has been allocated yet.
    in->width = png_get_image_width(r->png, r->info);
    in->height = png_get_image_height(r->png, r->info);
    char message[kErrorLength];
    if (!fitsLimits(in->width, in->height, 1, message)) {
        png_error(r->png, message);
    }
    if (size_t(png_get_rowbytes(r->png, r->info)) * in->height / kMaxDeflateRatio > in->size) {
        std::snprintf(message, sizeof message, "%u x %u pixels cannot come from %zu bytes", in->width,
                      in->height, in->size);
        png_error(r->png, message);
    }
    setPngTransforms(r->png, r->info);
    in->channels = png_get_channels(r->png, r->info);
    if (!fitsLimits(in->width, in->height, size_t(in->channels), message)) {
        png_error(r->png, message);
    }
    size_t stride = size_t(in->width) * size_t(in->channels);
    if ((in->channels != 3 && in->channels != 4) || png_get_rowbytes(r->png, r->info) != stride) {
        png_error(r->png, "unexpected pixel layout");
    }

    in->pixels = static_cast<unsigned char*>(std::malloc(stride * in->height));
    r->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * in->height));
    if (!in->pixels || !r->rows) {
        png_error(r->png, "out of memory");
    }
    for (unsigned y = 0; y < in->height; ++y) {
        r->rows[y] = in->pixels + y * stride;
    }
    png_read_image(r->png, r->rows);
    // The whole file must be there, not only its pixels.
    png_read_end(r->png, nullptr);
}

void finishPngRead(PngReader* r, bool ok) {
    png_destroy_read_struct(&r->png, &r->info, nullptr);
    std::free(r->rows);
    r->rows = nullptr;
    if (!ok) {
        std::free(r->in->pixels);
        r->in->pixels = nullptr;
    }
}

bool decodePng(PngReader* r) {
    r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, r->in->error, pngError, pngWarning);
    r->info = r->png ? png_create_info_struct(r->png) : nullptr;
    if (!r->info) {
        std::snprintf(r->in->error, kErrorLength, "out of memory");
        finishPngRead(r, false);
        return false;
    }
    if (setjmp(png_jmpbuf(r->png))) {
        finishPngRead(r, false);
        return false;
    }
    readPngImage(r);
    finishPngRead(r, true);
    return true;
}

struct PngWriter {
    ImageOutput* out;
    png_structp png;
    png_infop info;
};

void writePngImage(PngWriter* w) {
    const ImageOutput* out = w->out;
    png_init_io(w->png, out->file);
    png_set_IHDR(w->png, w->info, png_uint_32(out->width), png_uint_32(out->height), 8,
                 out->channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w->png, w->info);
    size_t stride = size_t(out->width) * size_t(out->channels);
    for (int y = 0; y < out->height; ++y) {
        png_write_row(w->png, out->pixels + size_t(y) * stride);
    }
    png_write_end(w->png, nullptr);
}

bool encodePng(PngWriter* w) {
    w->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, w->out->error, pngError, pngWarning);
    w->info = w->png ? png_create_info_struct(w->png) : nullptr;
    if (!w->info) {
        std::snprintf(w->out->error, kErrorLength, "out of memory");
        png_destroy_write_struct(&w->png, &w->info);
        return false;
    }
    if (setjmp(png_jmpbuf(w->png))) {
        png_destroy_write_struct(&w->png, &w->info);
        return false;
    }
    writePngImage(w);
    png_destroy_write_struct(&w->png, &w->info);
    return true;
}

// ---- libjpeg ------------------------------------------------------------
// The same confinement as for libpng: the error manager longjmps back to
// the one function that called setjmp, over libjpeg frames only.

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char* error;  // kErrorLength bytes
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    std::snprintf(manager->error, kErrorLength, "%s", message);
    std::longjmp(manager->jump, 1);
}

// libjpeg only warns when the data ends early and decodes grey for the
// missing part; a cut-off file is an error here. Other warnings (stray
// bytes between markers) are tolerated, as viewers do.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        jpegErrorExit(cinfo);
    }
}

void useJpegErrors(JpegErrorManager* manager, char* error) {
    jpeg_std_error(&manager->pub);
    manager->pub.error_exit = jpegErrorExit;
    manager->pub.emit_message = jpegEmitMessage;
    manager->error = error;
}

struct JpegReader {
    ImageInput* in;
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
};

void readJpegImage(JpegReader* r) {
    ImageInput* in = r->in;
    j_decompress_ptr cinfo = &r->cinfo;
    // Progressive files keep every coefficient in memory; past the cap
    // libjpeg fails instead of allocating.
    cinfo->mem->max_memory_to_use = long(Image::kMaxDataBytes);
    jpeg_mem_src(cinfo, in->data, static_cast<unsigned long>(in->size));
    jpeg_read_header(cinfo, TRUE);
    cinfo->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(cinfo);
    if (!fitsLimits(cinfo->output_width, cinfo->output_height, 3, in->error)) {
        std::longjmp(r->errors.jump, 1);
    }
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 3) {
        ERREXIT(cinfo, JERR_BAD_IN_COLORSPACE);
    }
    in->width = cinfo->output_width;
    in->height = cinfo->output_height;
    in->channels = 3;
    size_t stride = size_t(in->width) * 3;
    in->pixels = static_cast<unsigned char*>(std::malloc(stride * in->height));
    if (!in->pixels) {
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = in->pixels + size_t(cinfo->output_scanline) * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
}

void finishJpegRead(JpegReader* r, bool ok) {
    jpeg_destroy_decompress(&r->cinfo);
    if (!ok) {
        std::free(r->in->pixels);
        r->in->pixels = nullptr;
    }
}

bool decodeJpeg(JpegReader* r) {
    r->cinfo.err = &r->errors.pub;
    useJpegErrors(&r->errors, r->in->error);
    if (setjmp(r->errors.jump)) {
        finishJpegRead(r, false);
        return false;
    }
    jpeg_create_decompress(&r->cinfo);
    readJpegImage(r);
    finishJpegRead(r, true);
    return true;
}

struct JpegWriter {
    ImageOutput* out;  // RGB rows
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
};

constexpr int kJpegQuality = 90;

void writeJpegImage(JpegWriter* w) {
    const ImageOutput* out = w->out;
    j_compress_ptr cinfo = &w->cinfo;
    jpeg_stdio_dest(cinfo, out->file);
    cinfo->image_width = JDIMENSION(out->width);
    cinfo->image_height = JDIMENSION(out->height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    size_t stride = size_t(out->width) * 3;
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg's row type is not const, but it only reads the rows.
        JSAMPROW row = const_cast<unsigned char*>(out->pixels) + size_t(cinfo->next_scanline) * stride;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
}

bool encodeJpeg(JpegWriter* w) {
    w->cinfo.err = &w->errors.pub;
    useJpegErrors(&w->errors, w->out->error);
    if (setjmp(w->errors.jump)) {
        jpeg_destroy_compress(&w->cinfo);
        return false;
    }
    jpeg_create_compress(&w->cinfo);
    writeJpegImage(w);
    jpeg_destroy_compress(&w->cinfo);
    return true;
}

// ---- TGA -----------------------------------------------------------------

// Uncompressed (type 2) and run-length (type 10) true-colour TGA of 24 or
// 32 bits, rows in either vertical order; no colour maps.
constexpr size_t kTgaHeader = 18;

bool looksLikeTga(const unsigned char* data, size_t size) {
    return size > kTgaHeader && data[1] == 0 && (data[2] == 2 || data[2] == 10) &&
           (data[16] == 24 || data[16] == 32) && (data[12] | data[13]) != 0 && (data[14] | data[15]) != 0;
}

bool decodeTga(ImageInput* in) {
    const unsigned char* data = in->data;
    if (!looksLikeTga(data, in->size)) {
        std::snprintf(in->error, kErrorLength, "only 24- and 32-bit true-colour TGA is read");
        return false;
    }
    const size_t width = size_t(data[12]) | size_t(data[13]) << 8;
    const size_t height = size_t(data[14]) | size_t(data[15]) << 8;
    const size_t bytesPerPixel = data[16] / 8;
    const bool rle = data[2] == 10;
    const bool topFirst = (data[17] & 0x20) != 0;
    const int channels = bytesPerPixel == 4 ? 4 : 3;
    if (!fitsLimits(width, height, size_t(channels), in->error)) {
        return false;
    }
    const size_t count = width * height;
    auto* pixels = static_cast<unsigned char*>(std::malloc(count * size_t(channels)));
    if (!pixels) {
        std::snprintf(in->error, kErrorLength, "out of memory");
        return false;
    }
    size_t at = kTgaHeader + data[0];
    size_t done = 0;
    // The file's BGR(A) pixel into the row it belongs to, as RGB(A).
    const auto put = [&](const unsigned char* bgra) {
        const size_t row = done / width;
        const size_t target = ((topFirst ? row : height - 1 - row) * width + done % width) * size_t(channels);
        pixels[target] = bgra[2];
        pixels[target + 1] = bgra[1];
        pixels[target + 2] = bgra[0];
        if (channels == 4) {
            pixels[target + 3] = bgra[3];
        }
        ++done;
    };
    while (done < count) {
        size_t run = 1;
        bool repeat = false;
        if (rle) {
            if (at >= in->size) {
                break;
            }
            repeat = (data[at] & 0x80) != 0;
            run = size_t(data[at] & 0x7f) + 1;
            ++at;
        }
        run = std::min(run, count - done);
        const size_t bytes = (repeat ? 1 : run) * bytesPerPixel;
        if (at + bytes > in->size) {
            break;
        }
        for (size_t i = 0; i < run; ++i) {
            put(data + at + (repeat ? 0 : i * bytesPerPixel));
        }
        at += bytes;
    }
    if (done < count) {
        std::free(pixels);
        std::snprintf(in->error, kErrorLength, "the pixel data ends early");
        return false;
    }
    in->pixels = pixels;
    in->width = unsigned(width);
    in->height = unsigned(height);
    in->channels = channels;
    return true;
}

// Fills in->error on failure.
bool readImage(ImageInput* in, bool png) {
    if (png) {
        PngReader reader = {in, 0, nullptr, nullptr, nullptr};
        return decodePng(&reader);
    }
    JpegReader reader = {};
    reader.in = in;
    return decodeJpeg(&reader);
}

// Fills out->error on failure.
bool writeImage(ImageOutput* out, bool png) {
    if (png) {
        PngWriter writer = {out, nullptr, nullptr};
        return encodePng(&writer);
    }
    JpegWriter writer = {};
    writer.out = out;
    return encodeJpeg(&writer);
}

// ---- pixels -------------------------------------------------------------

void premultiplyAlpha(unsigned char* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        unsigned alpha = rgba[3];
        for (int c = 0; c < 3; ++c) {
            rgba[c] = static_cast<unsigned char>((rgba[c] * alpha + 127) / 255);
        }
    }
}

// The inverse of premultiplyAlpha, rounded so that premultiplying the
// result again gives back the same bytes.
unsigned char unpremultiply(unsigned value, unsigned alpha) {
    if (alpha == 0) {
        return 0;
    }
    return static_cast<unsigned char>(std::min(255u, (value * 255 + alpha / 2) / alpha));
}

// Pixels as a file holds them: straight colour, with or without alpha.
std::vector<unsigned char> filePixels(const unsigned char* data, size_t pixelCount, int channels,
                                      bool premultiplied, int outChannels) {
    std::vector<unsigned char> out(pixelCount * size_t(outChannels));
    unsigned char* dst = out.data();
    for (size_t i = 0; i < pixelCount; ++i, data += channels, dst += outChannels) {
        unsigned alpha = channels == 4 ? data[3] : 255;
        for (int c = 0; c < 3; ++c) {
            dst[c] = premultiplied ? unpremultiply(data[c], alpha) : data[c];
        }
        if (outChannels == 4) {
            dst[3] = static_cast<unsigned char>(alpha);
        }
    }
    return out;
}

std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string();
    }
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

Image::Image() = default;

Image::~Image() = default;

void Image::setPNGPremultipliedAlphaEnabled(bool enabled) { g_pngPremultiplyEnabled = enabled; }

void Image::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    g_pvrHavePremultipliedAlpha = haveAlphaPremultiplied;
}

Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen) {
    if (!data || dataLen <= 0) {
        return Format::UNKNOWN;
    }
    size_t size = size_t(dataLen);
    static const char kKtx[] = "\xABKTX 11\xBB\r\n\x1A\n";
    // A TGA has no leading signature; version 2 files end in a 26-byte
    // footer whose last 18 bytes are this text and its NUL.
    static const char kTgaSignature[] = "TRUEVISION-XFILE.";
    constexpr size_t kTgaHeaderAndFooter = 18 + 26;
    if (startsWith(data, size, 0, "\x89PNG\r\n\x1A\n", 8)) return Format::PNG;
    if (startsWith(data, size, 0, "\xFF\xD8", 2)) return Format::JPG;
    if (startsWith(data, size, 0, "II*\0", 4) || startsWith(data, size, 0, "MM\0*", 4)) return Format::TIFF;
    if (startsWith(data, size, 0, "RIFF", 4) && startsWith(data, size, 8, "WEBP", 4)) return Format::WEBP;
    if (startsWith(data, size, 0, "PVR\3", 4) || startsWith(data, size, 44, "PVR!", 4)) return Format::PVR;
    if (startsWith(data, size, 0, "PKM ", 4)) return Format::ETC;
    if (startsWith(data, size, 0, "DDS ", 4)) return Format::S3TC;
    if (startsWith(data, size, 0, kKtx, sizeof kKtx - 1)) return Format::ATITC;
    if (size >= kTgaHeaderAndFooter &&
        startsWith(data, size, size - sizeof kTgaSignature, kTgaSignature, sizeof kTgaSignature)) {
        return Format::TGA;
    }
    // Older TGA files have no footer: a true-colour header stands for them.
    if (looksLikeTga(data, size)) {
        return Format::TGA;
    }
    return Format::UNKNOWN;
}

void Image::reset() {
    _data.clear();
    _width = 0;
    _height = 0;
    _fileType = Format::UNKNOWN;
    _renderFormat = PixelFormat::NONE;
    _numberOfMipmaps = 0;
    _hasPremultipliedAlpha = false;
    _filePath.clear();
}

bool Image::initWithImageFile(const std::string& path) {
    reset();
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    // The whole-file read logs what went wrong; package paths read through it too.
    Data data = fullPath.empty() ? Data() : files->getDataFromFile(fullPath);
    if (data.isNull() || data.getSize() > ssize_t(kMaxDataBytes)) {
        log("Image: cannot read image file %s", path.c_str());
        return false;
    }
    if (!initWithImageData(data.getBytes(), data.getSize())) {
        return false;
    }
    _filePath = fullPath;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    reset();
    Format format = detectFormat(data, dataLen);
    if (format == Format::UNKNOWN) {
        log("Image: unrecognised image data (%zd bytes)", data ? dataLen : ssize_t(0));
        return false;
    }
    if (format != Format::PNG && format != Format::JPG && format != Format::TGA) {
        log("Image: %s images are not supported", formatName(format));
        return false;
    }
    ImageInput input = {data, size_t(dataLen), nullptr, 0, 0, 0, {}};
    const bool read = format == Format::TGA ? decodeTga(&input) : readImage(&input, format == Format::PNG);
    if (!read) {
        log("Image: cannot decode %s: %s", formatName(format), input.error);
        return false;
    }
    bool alpha = input.channels == 4;
    if (alpha && format == Format::PNG && g_pngPremultiplyEnabled) {
        premultiplyAlpha(input.pixels, size_t(input.width) * input.height);
        _hasPremultipliedAlpha = true;
    }
    return keepDecoded(input.pixels, int(input.width), int(input.height), alpha, format);
}

bool Image::keepDecoded(unsigned char* pixels, int width, int height, bool alpha, Format type) {
    _data.fastSet(pixels, ssize_t(width) * height * (alpha ? 4 : 3));
    _width = width;
    _height = height;
    _fileType = type;
    _renderFormat = alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    _numberOfMipmaps = 1;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                            int bitsPerComponent, bool preMulti) {
    reset();
    if (bitsPerComponent != 8) {
        log("Image: raw data of %d bits per component is not supported", bitsPerComponent);
        return false;
    }
    char error[kErrorLength];
    if (width <= 0 || height <= 0) {
        log("Image: raw data of %d x %d pixels refused", width, height);
        return false;
    }
    if (!fitsLimits(size_t(width), size_t(height), 4, error)) {
        log("Image: raw data refused: %s", error);
        return false;
    }
    size_t needed = size_t(width) * size_t(height) * 4;
    if (!data || dataLen < 0 || size_t(dataLen) < needed) {
        log("Image: raw data of %zd bytes is too short for %d x %d pixels", data ? dataLen : ssize_t(0), width,
            height);
        return false;
    }
    auto* pixels = static_cast<unsigned char*>(std::malloc(needed));
    if (!pixels) {
        log("Image: out of memory for %d x %d pixels", width, height);
        return false;
    }
    std::memcpy(pixels, data, needed);
    keepDecoded(pixels, width, height, true, Format::RAW_DATA);
    _hasPremultipliedAlpha = preMulti;
    return true;
}

int Image::getBitPerPixel() const { return getPixelFormatInfo(_renderFormat).bitsPerPixel; }

bool Image::hasAlpha() const { return getPixelFormatInfo(_renderFormat).alpha; }

bool Image::isCompressed() const { return getPixelFormatInfo(_renderFormat).compressed; }

bool Image::saveToFile(const std::string& filename, bool isToRGB) {
    std::string extension = lowerExtension(filename);
    bool png = extension == ".png";
    bool jpeg = extension == ".jpg" || extension == ".jpeg";
    if (!png && !jpeg) {
        log("Image: cannot save %s: only .png and .jpg files are written", filename.c_str());
        return false;
    }
    if (_renderFormat != PixelFormat::RGBA8888 && _renderFormat != PixelFormat::RGB888) {
        log("Image: cannot save %s: no decoded pixels", filename.c_str());
        return false;
    }
    int channels = hasAlpha() ? 4 : 3;
    int outChannels = png && !isToRGB ? channels : 3;
    std::vector<unsigned char> pixels = filePixels(getData(), size_t(_width) * size_t(_height), channels,
                                                   _hasPremultipliedAlpha, outChannels);
    FILE* file = std::fopen(filename.c_str(), "wb");
    if (!file) {
        log("Image: cannot open %s for writing", filename.c_str());
        return false;
    }
    ImageOutput output = {file, pixels.data(), _width, _height, outChannels, {}};
    bool ok = writeImage(&output, png);
    if (std::fclose(file) != 0 && ok) {
        std::snprintf(output.error, kErrorLength, "write error");
        ok = false;
    }
    if (!ok) {
        std::remove(filename.c_str());
        log("Image: cannot save %s: %s", filename.c_str(), output.error);
    }
    return ok;
}

}  // namespace duroz2d

#include "tests/support/ImageFixtures.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace duroz2d {
namespace test {

namespace {

// Fixtures are built from valid specs; a libpng error here is a broken test,
// so libpng's default handling (abort) is left in place.
void appendBytes(png_structp png, png_bytep bytes, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

void flushNothing(png_structp) {}

void setTransparency(png_structp png, png_infop info, const PngSpec& spec) {
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    } else if (!spec.transparentColor.empty()) {
        png_color_16 color = {};
        color.gray = spec.transparentColor[0];
        if (spec.transparentColor.size() == 3) {
            color.red = spec.transparentColor[0];
            color.green = spec.transparentColor[1];
            color.blue = spec.transparentColor[2];
        }
        png_set_tRNS(png, info, nullptr, 0, &color);
    }
}

void writeHeader(png_structp png, png_infop info, const PngSpec& spec) {
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    setTransparency(png, info, spec);
    png_write_info(png, info);
}

std::vector<unsigned char> writePng(const PngSpec& spec) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    writeHeader(png, info, spec);
    size_t stride = spec.samples.size() / spec.height;
    std::vector<png_bytep> rows(spec.height);
    for (uint32_t y = 0; y < spec.height; ++y) {
        rows[y] = const_cast<png_bytep>(spec.samples.data()) + y * stride;
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<unsigned char> encodePng(const PngSpec& spec) { return writePng(spec); }

std::vector<unsigned char> encodeSolidRgbaPng(uint32_t width, uint32_t height, unsigned char r, unsigned char g,
                                              unsigned char b, unsigned char a) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (uint32_t i = 0; i < width * height; ++i) {
        spec.samples.insert(spec.samples.end(), {r, g, b, a});
    }
    return writePng(spec);
}

std::vector<unsigned char> encodePngClaiming(uint32_t width, uint32_t height) {
    PngSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.samples.assign(4, 0);
    std::vector<unsigned char> png = writePng(spec);
    // Signature (8), IHDR length and type (8), then width and height, the
    // rest of IHDR's data and its checksum over type and data.
    const size_t type = 12, size = 16, crc = 29;
    for (int i = 0; i < 4; ++i) {
        png[size + size_t(i)] = static_cast<unsigned char>(width >> (24 - 8 * i));
        png[size + 4 + size_t(i)] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    uLong sum = crc32(crc32(0, nullptr, 0), png.data() + type, crc - type);
    for (int i = 0; i < 4; ++i) {
        png[crc + size_t(i)] = static_cast<unsigned char>(sum >> (24 - 8 * i));
    }
    return png;
}

std::vector<unsigned char> encodeJpeg(const std::vector<unsigned char>& samples, int width, int height,
                                      int components, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    size_t stride = size_t(width) * size_t(components);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(samples.data()) + cinfo.next_scanline * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace test
}  // namespace duroz2d

#include "tests/support/TmxFixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <sstream>

#include "engine/base/Base64.h"
#include "tests/support/ImageFixtures.h"

namespace duroz2d {
namespace test {

std::string gidBytes(const std::vector<uint32_t>& gids) {
    std::string bytes;
    for (uint32_t gid : gids) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((gid >> shift) & 0xff));
        }
    }
    return bytes;
}

std::string deflateBytes(const std::string& bytes, bool gzip) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string base64Text(const std::string& bytes) {
    char* buffer = nullptr;
    unsigned int length = 0;
    base64Encode(bytes.data(), static_cast<unsigned int>(bytes.size()), &buffer, &length);
    std::string text(buffer, length);
    delete[] buffer;
    return text;
}

std::string tmxLayer(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                     TmxData form, const std::string& extraAttributes) {
    std::ostringstream out;
    out << "<layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height << "\" "
        << extraAttributes << ">";
    switch (form) {
        case TmxData::Xml:
            out << "<data>";
            for (uint32_t gid : gids) {
                out << "<tile gid=\"" << gid << "\"/>";
            }
            break;
        case TmxData::Csv:
            out << "<data encoding=\"csv\">\n";
            for (size_t i = 0; i < gids.size(); ++i) {
                out << (i ? "," : "") << ((i % (width > 0 ? width : 1)) == 0 && i ? "\n" : "") << gids[i];
            }
            break;
        case TmxData::Base64:
            out << "<data encoding=\"base64\">\n   " << base64Text(gidBytes(gids)) << "\n  ";
            break;
        case TmxData::Zlib:
        case TmxData::Gzip: {
            const bool gzip = form == TmxData::Gzip;
            out << "<data encoding=\"base64\" compression=\"" << (gzip ? "gzip" : "zlib") << "\">"
                << base64Text(deflateBytes(gidBytes(gids), gzip));
            break;
        }
    }
    out << "</data></layer>";
    return out.str();
}

std::string tmxTileset(unsigned firstGid, const std::string& image, int tileWidth, int tileHeight, int imageWidth,
                       int imageHeight, const std::string& extraAttributes, const std::string& body) {
    std::ostringstream out;
    out << "<tileset firstgid=\"" << firstGid << "\" name=\"tiles\" tilewidth=\"" << tileWidth
        << "\" tileheight=\"" << tileHeight << "\" " << extraAttributes << "><image source=\"" << image
        << "\" width=\"" << imageWidth << "\" height=\"" << imageHeight << "\"/>" << body << "</tileset>";
    return out.str();
}

std::string tmxMap(const std::string& attributes, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" " + attributes + ">" + body + "</map>";
}

std::string cellsPng(int width, int height, const std::vector<uint32_t>& rgbCells, int cell) {
    PngSpec spec;
    spec.width = static_cast<uint32_t>(width);
    spec.height = static_cast<uint32_t>(height);
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.samples.assign(static_cast<size_t>(width) * height * 3, 0);
    const int columns = width / cell;
    for (size_t i = 0; i < rgbCells.size(); ++i) {
        const int cx = static_cast<int>(i) % columns * cell;
        const int cy = static_cast<int>(i) / columns * cell;
        for (int y = cy; y < cy + cell && y < height; ++y) {
            for (int x = cx; x < cx + cell && x < width; ++x) {
                unsigned char* p = &spec.samples[(static_cast<size_t>(y) * width + x) * 3];
                p[0] = static_cast<unsigned char>(rgbCells[i] >> 16);
                p[1] = static_cast<unsigned char>(rgbCells[i] >> 8);
                p[2] = static_cast<unsigned char>(rgbCells[i]);
            }
        }
    }
    const std::vector<unsigned char> png = encodePng(spec);
    return std::string(png.begin(), png.end());
}

std::string tgaImage(int width, int height, const std::vector<uint32_t>& rgb) {
    std::string file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int value : {width, height}) {
        file.push_back(static_cast<char>(value & 0xff));
        file.push_back(static_cast<char>(value >> 8));
    }
    file.push_back(24);
    file.push_back(0x20);  // the top row first
    for (uint32_t pixel : rgb) {
        file.push_back(static_cast<char>(pixel & 0xff));
        file.push_back(static_cast<char>((pixel >> 8) & 0xff));
        file.push_back(static_cast<char>(pixel >> 16));
    }
    return file;
}

}  // namespace test
}  // namespace duroz2d

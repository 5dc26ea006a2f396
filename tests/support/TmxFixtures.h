#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace duroz2d {
namespace test {

// The ways a layer's GIDs can stand in a map file.
enum class TmxData { Xml, Csv, Base64, Zlib, Gzip };

// The GIDs as little-endian 32-bit words.
std::string gidBytes(const std::vector<uint32_t>& gids);
// The bytes deflated into a zlib stream, or a gzip one.
std::string deflateBytes(const std::string& bytes, bool gzip);
std::string base64Text(const std::string& bytes);

// A <layer> element of the GIDs in the form.
std::string tmxLayer(const std::string& name, int width, int height, const std::vector<uint32_t>& gids,
                     TmxData form, const std::string& extraAttributes = std::string());
// A <tileset> of an image of tiles.
std::string tmxTileset(unsigned firstGid, const std::string& image, int tileWidth, int tileHeight, int imageWidth,
                       int imageHeight, const std::string& extraAttributes = std::string(),
                       const std::string& body = std::string());
// A whole map file around the elements.
std::string tmxMap(const std::string& attributes, const std::string& body);

// A PNG of w x h pixels whose 8 x 8 cells, read row by row from the top
// left, have the colours in turn (RGB triples); the rest is black.
std::string cellsPng(int width, int height, const std::vector<uint32_t>& rgbCells, int cell = 8);

// An uncompressed 24-bit TGA of the pixels (0xRRGGBB, rows from the top),
// stored top row first: a tile-map atlas's map image.
std::string tgaImage(int width, int height, const std::vector<uint32_t>& rgb);

}  // namespace test
}  // namespace duroz2d

#include "tests/support/AssetFiles.h"

#include <png.h>

#include <vector>

#include "engine/platform/FileUtils.h"
#include "tests/support/ImageFixtures.h"

namespace duroz2d {
namespace test {

std::string writeSolidPng(const TempDir& dir, const std::string& name, int width, int height, unsigned char r,
                          unsigned char g, unsigned char b, unsigned char a) {
    PngSpec spec;
    spec.width = static_cast<uint32_t>(width);
    spec.height = static_cast<uint32_t>(height);
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int i = 0; i < width * height; ++i) {
        spec.samples.insert(spec.samples.end(), {r, g, b, a});
    }
    std::vector<unsigned char> png = encodePng(spec);
    return dir.write(name, std::string(png.begin(), png.end()));
}

std::string writePlist(const TempDir& dir, const std::string& name, const ValueMap& dictionary) {
    std::string path = dir.path() + name;
    FileUtils::getInstance()->writeValueMapToFile(dictionary, path);
    return path;
}

ValueMap spriteSheet(const ValueMap& frames, int format, const std::string& textureFileName) {
    ValueMap meta;
    meta["format"] = Value(format);
    if (!textureFileName.empty()) {
        meta["textureFileName"] = Value(textureFileName);
    }
    ValueMap dictionary;
    dictionary["frames"] = Value(frames);
    dictionary["metadata"] = Value(meta);
    return dictionary;
}

}  // namespace test
}  // namespace duroz2d

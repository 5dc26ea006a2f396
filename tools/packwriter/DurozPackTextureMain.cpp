// duroz-pack-texture: writes a package texture from a PNG or JPEG image.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/Image.h"
#include "tools/packwriter/PackageTextureWriter.h"

using namespace duroz2d::brinmar;

namespace {

const char kUsage[] =
    "Usage: duroz-pack-texture [OPTION]... IN OUT\n"
    "Writes the PNG or JPEG image IN as the package texture OUT.\n"
    "\n"
    "  --type TYPE       rgb888, rgb565, rgba8888, rgb5a1, rgba4444 or a8\n"
    "                    (default: rgba8888, or rgb888 for an image without alpha)\n"
    "  --level N         the auto-scale level, 0 to 255: an rgba4444 texture is\n"
    "                    halved on load once the game's level reaches it\n"
    "  --scale N         the scale in tenths, 1 to 65535 (default 10; 20: the image\n"
    "                    is stored at half its size)\n"
    "  --premultiplied   store the colours multiplied by their alpha, and say so\n"
    "                    in the engine flag (default: straight alpha, flag clear)\n"
    "  --long            always write the long header\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exits 0 when the texture was written, 1 on a bad image or option.\n";

const std::map<std::string, uint8_t> kTypes = {
    {"rgb888", kTextureTypeRGB888},     {"rgb565", kTextureTypeRGB565}, {"rgba8888", kTextureTypeRGBA8888},
    {"rgb5a1", kTextureTypeRGB5A1},     {"rgba4444", kTextureTypeRGBA4444}, {"a8", kTextureTypeA8},
};

struct Arguments {
    std::optional<uint8_t> type;
    unsigned long level = 0;
    unsigned long scale = kTextureScaleOne;
    bool premultiplied = false;
    bool longHeader = false;
    std::string in;
    std::string out;
};

int usageError(const std::string& text) {
    std::fprintf(stderr, "duroz-pack-texture: %s\n\n%s", text.c_str(), kUsage);
    return 1;
}

bool readNumber(const char* text, unsigned long low, unsigned long high, unsigned long* value) {
    char* end = nullptr;
    unsigned long read = std::strtoul(text, &end, 10);
    if (!*text || *end || read < low || read > high) {
        return false;
    }
    *value = read;
    return true;
}

std::optional<int> parse(int argc, char** argv, Arguments* args) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool takesValue = arg == "--type" || arg == "--level" || arg == "--scale";
        if (takesValue && i + 1 == argc) {
            return usageError("missing value of " + arg);
        }
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--type") {
            auto found = kTypes.find(argv[++i]);
            if (found == kTypes.end()) {
                return usageError(std::string("unknown type ") + argv[i]);
            }
            args->type = found->second;
        } else if (arg == "--level") {
            if (!readNumber(argv[++i], 0, 255, &args->level)) {
                return usageError(std::string("the level must be 0 to 255, not ") + argv[i]);
            }
        } else if (arg == "--scale") {
            if (!readNumber(argv[++i], 1, 65535, &args->scale)) {
                return usageError(std::string("the scale must be 1 to 65535, not ") + argv[i]);
            }
        } else if (arg == "--premultiplied") {
            args->premultiplied = true;
        } else if (arg == "--long") {
            args->longHeader = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else if (args->in.empty()) {
            args->in = arg;
        } else if (args->out.empty()) {
            args->out = arg;
        } else {
            return usageError("one image and one output, no more");
        }
    }
    if (args->out.empty()) {
        return usageError("an image and an output file are needed");
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (std::optional<int> code = parse(argc, argv, &args)) {
        return *code;
    }
    duroz2d::Image::setPNGPremultipliedAlphaEnabled(args.premultiplied);
    duroz2d::Image image;
    if (!image.initWithImageFile(args.in)) {
        std::fprintf(stderr, "duroz-pack-texture: cannot read the image %s\n", args.in.c_str());
        return 1;
    }
    const bool alpha = image.getRenderFormat() == duroz2d::PixelFormat::RGBA8888;
    if (!alpha && image.getRenderFormat() != duroz2d::PixelFormat::RGB888) {
        std::fprintf(stderr, "duroz-pack-texture: %s has neither RGB nor RGBA pixels\n", args.in.c_str());
        return 1;
    }
    if (image.getWidth() > 65535 || image.getHeight() > 65535) {
        std::fprintf(stderr, "duroz-pack-texture: %s is larger than 65535 pixels a side\n", args.in.c_str());
        return 1;
    }
    PackageTexture texture;
    texture.width = static_cast<uint16_t>(image.getWidth());
    texture.height = static_cast<uint16_t>(image.getHeight());
    texture.type = args.type.value_or(alpha ? kTextureTypeRGBA8888 : kTextureTypeRGB888);
    texture.engineFlag = args.premultiplied;
    texture.level = static_cast<uint8_t>(args.level);
    texture.scale = static_cast<uint16_t>(args.scale);
    convertPixelsForPackageTexture(image.getData(), size_t(texture.width) * texture.height, alpha, texture.type,
                                   &texture.pixels);
    std::string bytes =
        encodePackageTexture(texture, args.longHeader ? TextureHeaderForm::Long : TextureHeaderForm::Shortest);
    std::ofstream out(args.out, std::ios::binary);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        std::fprintf(stderr, "duroz-pack-texture: cannot write %s\n", args.out.c_str());
        return 1;
    }
    return 0;
}

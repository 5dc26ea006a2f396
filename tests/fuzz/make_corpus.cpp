// Writes the seed corpus of every harness: tests/fuzz/corpus/<harness>/,
// committed. Run by hand after a format changes:
//   build-fuzz/bin/duroz-fuzz-seeds tests/fuzz/corpus
// Each seed is a small valid (or nearly valid) input that reaches deep into
// its reader, so that a short run starts from the interesting paths.
#include <sndfile.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/3d/ModelImport.h"
#include "engine/base/Base64.h"
#include "engine/base/Value.h"
#include "engine/platform/Image.h"
#include "engine/platform/Plist.h"
#include "script/XXTEA.h"
#include "services/PackageFormat.h"
#include "services/PackageTextureFormat.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tools/packwriter/PackageTextureWriter.h"
#include "tools/packwriter/PackageWriter.h"

using namespace duroz2d;
using namespace duroz2d::brinmar;
namespace fs = std::filesystem;

namespace {

fs::path gRoot;

void seed(const std::string& harness, const std::string& name, const std::string& bytes) {
    const fs::path folder = gRoot / harness;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        fuzz::fail("cannot write %s", (folder / name).c_str());
    }
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string scratch(const std::string& name) { return fuzz::scratchDirectory() + name; }

// ---- little- and big-endian fields ----

std::string le(uint32_t value, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string be(uint32_t value, int count) {
    std::string out;
    for (int i = count - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string plistOf(const ValueMap& map) {
    std::string xml;
    std::string error;
    if (!plist::write(map, 64, xml, error)) {
        fuzz::fail("cannot write a seed plist: %s", error.c_str());
    }
    return xml;
}

// ---- packages ----

void packages() {
    for (int form = 0; form < 3; ++form) {
        PackageWriterOptions options;
        options.lzma = form == 1;
        options.separate = form == 2;
        PackageWriter writer(options);
        std::string error;
        writer.add("a.txt", std::string(200, 'a') + "hello", kEntryTypeSubstituted, &error);
        writer.add("res/b.bin", std::string("\x00\x01\x02\x03stored", 10), kEntryTypeStored, &error);
        writer.add("PersonEffect/c.lua", "return {1, 2, 3}\n", 0, &error);
        writer.add("empty", "", 0, &error);
        seed("packager", "package-" + std::to_string(form), writer.build("fuzz.pkg").package);
    }
    // An index whose compressed entry claims far more than it stores.
    std::string index = std::string(kPackageMagic, 3) + '\x01' + be(1, 2);
    std::string stored;
    lzmaCompressPackageEntry(std::string(64, 'z'), &stored);
    appendPackageEntryRecord(&index, "big", 0, 0x7FFFFFFFu, static_cast<uint32_t>(stored.size()), 0);
    seed("packager", "claims-more", index + stored);
}

void packageTextures() {
    auto texture = [](uint8_t type, uint16_t width, uint16_t height, size_t bytes, uint8_t level) {
        PackageTexture t;
        t.width = width;
        t.height = height;
        t.type = type;
        t.level = level;
        t.pixels.assign(bytes, '\x5A');
        return t;
    };
    PackageTexture halved = texture(kTextureTypeRGBA4444, 4, 4, 32, 1);
    seed("package_texture", "rgba4444-short", std::string(1, '\x01') + encodePackageTexture(halved));
    seed("package_texture", "rgb565-long",
         std::string(1, '\x00') + encodePackageTexture(texture(kTextureTypeRGB565, 2, 3, 12, 0), TextureHeaderForm::Long));
    seed("package_texture", "a8", std::string(1, '\x00') + encodePackageTexture(texture(kTextureTypeA8, 5, 1, 5, 0)));
    PackageTexture dxt = texture(kTextureTypeDXT1, 8, 4, 0, 0);
    dxt.pixels = solidDXT1Block(0xF800) + solidDXT1Block(0x07E0);
    dxt.alpha = solidDXT1Block(0xFFFF) + solidDXT1Block(0x0000);
    seed("package_texture", "dxt1-alpha", std::string(1, '\x00') + encodePackageTexture(dxt, TextureHeaderForm::Long));
}

// ---- plists, sprite sheets, animations ----

void plists() {
    ValueMap inner;
    inner["int"] = Value(42);
    inner["big"] = Value(4294967296.0);
    inner["real"] = Value(0.1);
    inner["yes"] = Value(true);
    inner["no"] = Value(false);
    inner["text"] = Value("a <b> & \"c\"");
    ValueMap top;
    top["inner"] = Value(inner);
    top["list"] = Value(ValueVector{Value(1), Value("two"), Value(ValueVector{}), Value(ValueMap{})});
    top["empty"] = Value("");
    seed("plist", "dict", plistOf(top));
    seed("plist", "array",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array><integer>-7</integer>"
         "<real>1e300</real><date>2020-01-01T00:00:00Z</date><data>AAEC</data><string/></array></plist>\n");
}

ValueMap frame(const char* rect, bool rotated) {
    ValueMap f;
    f["frame"] = Value(rect);
    f["offset"] = Value("{1,-2}");
    f["sourceSize"] = Value("{40,50}");
    f["rotated"] = Value(rotated);
    return f;
}

void spriteSheets() {
    for (int format : {0, 1, 2, 3}) {
        ValueMap frames;
        if (format == 0) {
            ValueMap f;
            f["x"] = Value(2.0f);
            f["y"] = Value(4.0f);
            f["width"] = Value(6.0f);
            f["height"] = Value(8.0f);
            f["offsetX"] = Value(1.0f);
            f["offsetY"] = Value(-1.0f);
            f["originalWidth"] = Value(10.0f);
            f["originalHeight"] = Value(12.0f);
            frames["walk1.png"] = Value(f);
        } else if (format == 3) {
            ValueMap f;
            f["textureRect"] = Value("{{1,2},{30,40}}");
            f["spriteSize"] = Value("{30,40}");
            f["spriteOffset"] = Value("{0.5,0}");
            f["spriteSourceSize"] = Value("{32,42}");
            f["textureRotated"] = Value(true);
            f["aliases"] = Value(ValueVector{Value("alias.png")});
            frames["walk1.png"] = Value(f);
        } else {
            frames["walk1.png"] = Value(frame("{{0,0},{30,40}}", false));
            frames["walk2.png"] = Value(frame("{{30,0},{30,40}}", format == 2));
        }
        ValueMap meta;
        meta["format"] = Value(format);
        meta["textureFileName"] = Value("sheet.png");
        ValueMap sheet;
        sheet["frames"] = Value(frames);
        sheet["metadata"] = Value(meta);

        ValueMap animations;
        if (format < 2) {
            ValueMap walk;
            walk["frames"] = Value(ValueVector{Value("walk1.png"), Value("walk2.png"), Value("missing.png")});
            walk["delay"] = Value(0.2f);
            animations["walk"] = Value(walk);
        } else {
            ValueMap first;
            first["spriteframe"] = Value("walk1.png");
            first["delayUnits"] = Value(2.0f);
            ValueMap note;
            note["step"] = Value(1);
            first["notification"] = Value(note);
            ValueMap run;
            run["frames"] = Value(ValueVector{Value(first)});
            run["delayPerUnit"] = Value(0.5f);
            run["loops"] = Value(4);
            run["restoreOriginalFrame"] = Value(true);
            animations["run"] = Value(run);
            ValueMap properties;
            properties["format"] = Value(2);
            properties["spritesheets"] = Value(ValueVector{Value("other.plist")});
            sheet["properties"] = Value(properties);
        }
        sheet["animations"] = Value(animations);
        seed("sprite_sheet", "format-" + std::to_string(format), plistOf(sheet));
    }
}

// ---- JSON and the command line ----

void simulatorFiles() {
    seed("config_json", "full",
         "{\"init_cfg\":{\"isLandscape\":false,\"isWindowTop\":true,\"name\":\"game\",\"width\":640,"
         "\"height\":1136,\"entry\":\"src/main.lua\",\"consolePort\":6010,\"uploadPort\":6020,"
         "\"debugPort\":10000,\"bindAddress\":\"127.0.0.1\",\"script_key\":\"k\",\"script_sign\":\"s\"},"
         "\"simulator_screen_size\":[{\"title\":\"Phone\",\"width\":640,\"height\":960},"
         "{\"title\":\"Tab\",\"width\":2048,\"height\":1536}]}\n");
    seed("config_json", "wrong-kinds",
         "{\"init_cfg\":{\"width\":\"wide\",\"height\":-5,\"consolePort\":-1,\"name\":7},"
         "\"simulator_screen_size\":{\"title\":1}}");
    seed("language_table", "two",
         "{\"zh-CN\":{\"File\":\"\xe6\x96\x87\xe4\xbb\xb6\",\"Exit\":\"\xe9\x80\x80\xe5\x87\xba\"},"
         "\"fr\":{\"File\":\"Fichier\",\"View\":3},\"de\":[]}");
    seed("language_table", "past-bound", "\xfe{\"fr\":{\"File\":\"Fichier\"}}");
    seed("command_line", "everything",
         "-workdir \"/my games/first\" -entry src/main.lua -writable-path \"/data/my saves\" -resolution 640x1136 "
         "-scale 0.5 -write-debug-log \"logs/run 1.log\" -console disable -position 120,80 -debugger codeide "
         "-listen 127.0.0.1 -search-path \"/a dir/;/b/;rel\" -first-search-path /first/");
    seed("command_line", "relative",
         "-workdir rel -entry src/main.lua -resolution 1234567x2000000 -position 1500000,-3000000 "
         "-search-path a;; -first-search-path ;b; -debugger studio -portrait");
    seed("command_line", "quotes", "-workdir \"/odd \\\"name\\\"/\" -search-path \"/x\\\"y/;;/z/\" -landscape");

    // A file server connection: one package of "a.txt" holding "hi", then a
    // compressed one-byte file.
    const std::string first("\x0a\x05" "a.txt" "\x10\x01\x18\x01\x20\x02\x28\x00\x30\x07", 17);
    const std::string zipped("\x78\x9c\x4b\x05\x00\x00\x66\x00\x66", 9);  // zlib of "e"
    const std::string second("\x0a\x05" "b.txt" "\x10\x01\x18\x01\x20\x09\x28\x01\x48\x01", 17);
    auto frame = [](const std::string& message, const std::string& content) {
        return std::string("RuntimeSend:\x01\x00", 14) + static_cast<char>(message.size()) + '\0' + message +
               content;
    };
    seed("file_transfer", "two-files", frame(first, "hi") + frame(second, zipped));
    seed("file_transfer", "escape", frame(std::string("\x0a\x04" "../x" "\x10\x01\x18\x01\x20\x00\x28\x00", 14), ""));
    seed("console_request", "getversion", "{\"cmd\":\"getversion\",\"seq\":7}");
    seed("console_request", "remove", "{\"cmd\":\"remove\",\"files\":[\"a.txt\",\"../../keep.txt\"]}");
    seed("console_request", "workdir", "{\"cmd\":\"workdir\",\"path\":\"/w/\",\"seq\":[1,{\"a\":null}]}");
}

// ---- zip archives ----

struct ZipEntry {
    std::string name;
    std::string content;
    bool deflate;
};

std::string zipOf(const std::vector<ZipEntry>& entries) {
    const std::string path = scratch("seed.zip");
    std::remove(path.c_str());
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        fuzz::fail("cannot make %s", path.c_str());
    }
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                            entry.deflate ? Z_DEFLATED : 0, entry.deflate ? 9 : 0);
        zipWriteInFileInZip(zip, entry.content.data(), static_cast<unsigned>(entry.content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return readAll(path);
}

void zips() {
    const std::string text = "local t = {}\nfor i = 1, 10 do t[i] = i end\nreturn t\n";
    const std::string plain = zipOf({{"dir/", "", false},
                                     {"dir/a.txt", "hello", false},
                                     {"dir/b.lua", text, true},
                                     {"empty.txt", "", true}});
    seed("zip_memory", "plain", plain);
    seed("zip_memory", "repeated", zipOf({{"a", std::string(3000, 'x'), true}, {"a", "second", false}}));
    seed("unzip_to_disk", "plain", plain);
    seed("unzip_to_disk", "dotdot", zipOf({{"dir/", "", false}, {"dir/../../escape.txt", "out", false}}));
    seed("unzip_to_disk", "absolute", zipOf({{"/tmp/duroz-fuzz-absolute.txt", "out", false}}));
    seed("unzip_to_disk", "through-link", zipOf({{"link/", "", false}, {"link/through.txt", "out", true}}));
    seed("unzip_to_disk", "no-folder", zipOf({{"sub/file.txt", "no folder first", true}}));
}

// ---- scripts ----

void scripts() {
    const std::string key = "2dxLua";
    const std::string script = "local a = 1\nreturn a + 2\n";
    uint32_t length = 0;
    unsigned char* cipher =
        xxteaEncryptBytes(reinterpret_cast<const unsigned char*>(script.data()), static_cast<uint32_t>(script.size()),
                          reinterpret_cast<const unsigned char*>(key.data()), static_cast<uint32_t>(key.size()), &length);
    const std::string payload(reinterpret_cast<const char*>(cipher), length);
    std::free(cipher);
    seed("xxtea_script", "enciphered", std::string(1, static_cast<char>(key.size())) + key + payload);
    seed("xxtea_script", "cut-short", std::string(1, static_cast<char>(key.size())) + key + payload.substr(0, 9));
    // An enciphered archive of scripts (bit 5 of the first byte).
    const std::string archive = zipOf({{"src/", "", false}, {"src/app/main.lua", script, true}, {"boot.luac", script, false}});
    cipher = xxteaEncryptBytes(reinterpret_cast<const unsigned char*>(archive.data()),
                               static_cast<uint32_t>(archive.size()), reinterpret_cast<const unsigned char*>(key.data()),
                               static_cast<uint32_t>(key.size()), &length);
    seed("xxtea_script", "enciphered-archive",
         std::string(1, static_cast<char>(key.size() | 0x20)) + key + std::string(reinterpret_cast<const char*>(cipher), length));
    std::free(cipher);
    seed("xxtea_script", "plain-with-bom", std::string(1, '\x00') + "\xEF\xBB\xBFreturn {x = 1, [2] = 'y'}\n");
    seed("xxtea_script", "syntax-error", std::string(1, '\x03') + "keyfunction (\n");
}

// ---- images, fonts, outlines ----

std::string encodedImage(int width, int height, bool alpha, const char* extension) {
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i * 37 + (i % 4 == 3 ? 200 : 0));
    }
    auto* image = new Image();
    const std::string path = scratch(std::string("seed") + extension);
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8) ||
        !image->saveToFile(path, !alpha)) {
        fuzz::fail("cannot write %s", path.c_str());
    }
    image->release();
    return readAll(path);
}

void images() {
    seed("image", "rgba.png", encodedImage(5, 4, true, ".png"));
    seed("image", "rgb.png", encodedImage(3, 3, false, ".png"));
    seed("image", "photo.jpg", encodedImage(16, 8, false, ".jpg"));
}

std::string block(int type, const std::string& payload) {
    return std::string(1, static_cast<char>(type)) + le(static_cast<uint32_t>(payload.size()), 4) + payload;
}

std::string letter(uint32_t id, uint32_t x, uint32_t width, int xOffset, int xAdvance) {
    // id, x, y, width, height, xoffset, yoffset, xadvance, page, channel
    return le(id, 4) + le(x, 2) + le(0, 2) + le(width, 2) + le(width ? 12 : 0, 2) +
           le(static_cast<uint32_t>(xOffset), 2) + le(width ? 4 : 0, 2) + le(static_cast<uint32_t>(xAdvance), 2) +
           le(0, 1) + le(15, 1);
}

void bitmapFonts() {
    seed("bitmap_font", "text.fnt",
         "info face=\"Seed\" size=16 bold=0 padding=1,2,3,4\n"
         "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
         "page id=0 file=\"page.png\"\n"
         "chars count=3\n"
         "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=4 xadvance=12 page=0\n"
         "char id=103 x=10 y=0 width=10 height=12 xoffset=0 yoffset=4 xadvance=11 page=0\n"
         "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
         "kernings count=1\n"
         "kerning first=65 second=103 amount=-2\n");
    const std::string info = block(1, le(16, 2) + le(0, 1) + le(0, 1) + le(100, 2) + le(1, 1) + le(1, 1) + le(2, 1) +
                                          le(3, 1) + le(4, 1) + le(0, 1) + le(0, 1) + le(0, 1) +
                                          std::string("Seed\0", 5));
    const std::string common =
        block(2, le(20, 2) + le(16, 2) + le(64, 2) + le(64, 2) + le(1, 2) + le(0, 1) + le(0, 4));
    const std::string pages = block(3, std::string("page.png\0", 9));
    const std::string chars = block(4, letter(65, 0, 10, 1, 12) + letter(103, 10, 10, 0, 11) + letter(32, 0, 0, 0, 6));
    const std::string kerning = block(5, le(65, 4) + le(103, 4) + le(static_cast<uint32_t>(-2), 2));
    seed("bitmap_font", "binary.fnt", std::string("BMF\x03", 4) + info + common + pages + chars + kerning);
}

void outlines() {
    auto shape = [](int width, int height, const char* rows) {
        std::string bytes;
        bytes += static_cast<char>(width - 1);
        bytes += static_cast<char>(height - 1);
        bytes += static_cast<char>(16);  // epsilon 2
        bytes += static_cast<char>(0);   // threshold 0
        bytes += std::string(4, '\0');   // the whole image
        for (const char* p = rows; *p; ++p) {
            bytes += *p == '#' ? '\xFF' : *p == '+' ? '\x80' : '\x00';
        }
        return bytes;
    };
    seed("auto_polygon", "ring", shape(8, 8,
                                       "........"
                                       ".######."
                                       ".#....#."
                                       ".#.##.#."
                                       ".#.##.#."
                                       ".#....#."
                                       ".######."
                                       "........"));
    seed("auto_polygon", "diagonal", shape(6, 6,
                                           "#....."
                                           ".#...."
                                           "..#+.."
                                           "...#.."
                                           "....#."
                                           ".....#"));
    std::string islands = shape(16, 4,
                                "##......+#####.."
                                "##......######.."
                                "........##..##.."
                                "..............##");
    islands[4] = 2;  // within a rectangle at (2, 0) of 12 x 3
    islands[6] = 12;
    islands[7] = 3;
    seed("auto_polygon", "islands", islands);
}

// A TrueType face of three glyphs (.notdef, 'A' a square, 'g' a square
// with a hole below the baseline), a Unicode map and one kerning pair.
std::string trueTypeFace() {
    auto glyph = [](const std::vector<std::vector<std::pair<int, int>>>& contours) {
        int xMin = 10000, yMin = 10000, xMax = -10000, yMax = -10000;
        std::string ends, flags, xs, ys;
        int points = 0, x = 0, y = 0;
        for (const auto& contour : contours) {
            for (const auto& [px, py] : contour) {
                xMin = std::min(xMin, px), yMin = std::min(yMin, py);
                xMax = std::max(xMax, px), yMax = std::max(yMax, py);
                flags += '\x01';
                xs += be(static_cast<uint32_t>(px - x), 2);
                ys += be(static_cast<uint32_t>(py - y), 2);
                x = px, y = py;
                ++points;
            }
            ends += be(static_cast<uint32_t>(points - 1), 2);
        }
        std::string g = be(static_cast<uint32_t>(contours.size()), 2) + be(static_cast<uint32_t>(xMin), 2) +
                        be(static_cast<uint32_t>(yMin), 2) + be(static_cast<uint32_t>(xMax), 2) +
                        be(static_cast<uint32_t>(yMax), 2) + ends + be(0, 2) + flags + xs + ys;
        if (g.size() % 2) {
            g += '\0';
        }
        return g;
    };
    const std::vector<std::string> glyphs = {
        "",
        glyph({{{100, 0}, {100, 700}, {500, 700}, {500, 0}}}),
        glyph({{{100, -200}, {100, 500}, {500, 500}, {500, -200}}, {{200, -100}, {400, -100}, {400, 400}, {200, 400}}}),
    };
    std::string glyf, loca;
    for (const std::string& g : glyphs) {
        loca += be(static_cast<uint32_t>(glyf.size() / 2), 2);
        glyf += g;
    }
    loca += be(static_cast<uint32_t>(glyf.size() / 2), 2);
    const uint32_t count = static_cast<uint32_t>(glyphs.size());

    const std::string head = be(0x00010000, 4) + be(0x00010000, 4) + be(0, 4) + be(0x5F0F3CF5, 4) + be(0x000B, 2) +
                             be(1000, 2) + std::string(16, '\0') + be(100, 2) + be(static_cast<uint32_t>(-200), 2) +
                             be(500, 2) + be(700, 2) + be(0, 2) + be(8, 2) + be(2, 2) + be(0, 2) + be(0, 2);
    const std::string hhea = be(0x00010000, 4) + be(800, 2) + be(static_cast<uint32_t>(-200), 2) + be(0, 2) +
                             be(600, 2) + be(0, 2) + be(0, 2) + be(500, 2) + be(1, 2) + be(0, 2) + be(0, 2) +
                             std::string(8, '\0') + be(0, 2) + be(count, 2);
    const std::string maxp = be(0x00010000, 4) + be(count, 2) + be(8, 2) + be(2, 2) + be(0, 2) + be(0, 2) + be(2, 2) +
                             std::string(16, '\0');
    std::string hmtx;
    for (uint32_t i = 0; i < count; ++i) {
        hmtx += be(600, 2) + be(100, 2);
    }
    // Format 4: 'A' -> 1, 'g' -> 2, and the closing 0xFFFF segment.
    const std::string cmap4 = be(4, 2) + be(40, 2) + be(0, 2) + be(6, 2) + be(4, 2) + be(1, 2) + be(2, 2) +
                              be(65, 2) + be(103, 2) + be(0xFFFF, 2) + be(0, 2) + be(65, 2) + be(103, 2) +
                              be(0xFFFF, 2) + be(static_cast<uint32_t>(1 - 65), 2) +
                              be(static_cast<uint32_t>(2 - 103), 2) + be(1, 2) + be(0, 2) + be(0, 2) + be(0, 2);
    const std::string cmap = be(0, 2) + be(1, 2) + be(3, 2) + be(1, 2) + be(12, 4) + cmap4;
    const std::string kern = be(0, 2) + be(1, 2) + be(0, 2) + be(20, 2) + be(1, 2) + be(1, 2) + be(6, 2) + be(0, 2) +
                             be(0, 2) + be(1, 2) + be(2, 2) + be(static_cast<uint32_t>(-50), 2);
    const std::string name = be(0, 2) + be(0, 2) + be(6, 2);
    const std::string post = be(0x00030000, 4) + be(0, 4) + be(static_cast<uint32_t>(-100), 2) + be(50, 2) +
                             std::string(20, '\0');
    const std::vector<std::pair<std::string, std::string>> tables = {
        {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx},
        {"kern", kern}, {"loca", loca}, {"maxp", maxp}, {"name", name}, {"post", post},
    };
    const uint32_t n = static_cast<uint32_t>(tables.size());
    std::string font = be(0x00010000, 4) + be(n, 2) + be(128, 2) + be(3, 2) + be(n * 16 - 128, 2);
    uint32_t offset = 12 + n * 16;
    std::string data;
    for (const auto& [tag, bytes] : tables) {
        font += tag + be(0, 4) + be(offset + static_cast<uint32_t>(data.size()), 4) +
                be(static_cast<uint32_t>(bytes.size()), 4);
        data += bytes;
        data.append((4 - data.size() % 4) % 4, '\0');
    }
    return font + data;
}

void faces() {
    const std::string face = trueTypeFace();
    seed("truetype", "plain", std::string("\x0F\x00", 2) + face);
    seed("truetype", "outlined-bold", std::string("\x1F\x06", 2) + face);
}

void httpParameters() {
    seed("http_crypto", "pairs", std::string("\x12\x34\x56\x78", 4) + "name\x01value\x02user\x01\xe4\xb8\xad\x02z");
    seed("http_crypto", "one-byte", std::string("\x00\x00\x00\x00", 4) + "a");
}


// ---- TGA images ----

std::string tgaHeader(int type, int width, int height, int bits, int descriptor) {
    return std::string(1, '\0') + std::string(1, '\0') + std::string(1, static_cast<char>(type)) + std::string(5, '\0') +
           le(0, 2) + le(0, 2) + le(static_cast<uint32_t>(width), 2) + le(static_cast<uint32_t>(height), 2) +
           std::string(1, static_cast<char>(bits)) + std::string(1, static_cast<char>(descriptor));
}

void tgaImages() {
    // 3 x 2, 24 bits, rows from the bottom, no footer.
    std::string plain = tgaHeader(2, 3, 2, 24, 0);
    for (int i = 0; i < 6; ++i) {
        plain += std::string("\x10\x80\xF0", 3);
    }
    seed("image", "plain24.tga", plain);
    // 4 x 1, 32 bits, top to bottom, run-length: a run of 3 and a raw pixel,
    // with the version 2 footer.
    std::string packed = tgaHeader(10, 4, 1, 32, 0x28);
    packed += std::string("\x82\x00\x00\xFF\x80", 5) + std::string("\x00\xFF\x00\x40\x40", 5);
    packed += le(0, 4) + le(0, 4) + "TRUEVISION-XFILE." + std::string(1, '\0');
    seed("image", "rle32.tga", packed);
}

// ---- tile maps, property files, the store, JSON, particles ----

void tileMaps() {
    seed("tile_map", "map-csv-and-objects",
         std::string(1, '\x00') +
             "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"3\" height=\"2\" "
             "tilewidth=\"16\" tileheight=\"16\">\n"
             " <properties><property name=\"level\" value=\"1\"/></properties>\n"
             " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"16\" tileheight=\"16\" spacing=\"1\" margin=\"2\">\n"
             "  <image source=\"ground.png\" width=\"64\" height=\"64\"/>\n"
             "  <tile id=\"2\"><properties><property name=\"solid\" value=\"true\"/></properties></tile>\n"
             " </tileset>\n"
             " <layer name=\"floor\" width=\"3\" height=\"2\" opacity=\"0.5\" offsetx=\"4\" offsety=\"8\">\n"
             "  <data encoding=\"csv\">1,2,3,\n2147483652,0,1</data>\n"
             " </layer>\n"
             " <objectgroup name=\"things\"><object name=\"door\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
             "<object x=\"0\" y=\"0\"><polygon points=\"0,0 4,0 4,4\"/></object></objectgroup>\n"
             "</map>\n");
    // The same cells as base64 of little-endian GIDs.
    std::string cells;
    for (uint32_t gid : {1u, 2u, 3u, 4u}) {
        cells += le(gid, 4);
    }
    char* encoded = nullptr;
    unsigned int encodedLength = 0;
    base64Encode(cells.data(), static_cast<unsigned int>(cells.size()), &encoded, &encodedLength);
    seed("tile_map", "map-base64",
         std::string(1, '\x02') +
             "<map version=\"1.0\" orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"32\" "
             "tileheight=\"16\"><tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"16\"><image source=\"iso.png\" "
             "width=\"64\" height=\"32\"/></tileset><layer name=\"l\" width=\"2\" height=\"2\"><data "
             "encoding=\"base64\">" + std::string(encoded, encodedLength) + "</data></layer></map>");
    delete[] encoded;
    // A hexagonal map with every flag bit, a keyed and animated tileset, an
    // image layer and a layer group.
    seed("tile_map", "map-hexagonal-keyed-animated",
         std::string(1, '\x04') +
             "<map version=\"1.8\" orientation=\"hexagonal\" width=\"2\" height=\"2\" tilewidth=\"32\" "
             "tileheight=\"32\" hexsidelength=\"16\" staggeraxis=\"x\" staggerindex=\"even\"><tileset "
             "firstgid=\"1\" name=\"water\" tilewidth=\"32\" tileheight=\"32\"><image source=\"hex.png\" "
             "trans=\"ff00ff\" width=\"64\" height=\"32\"/><tile id=\"0\"><animation><frame tileid=\"1\" "
             "duration=\"100\"/><frame tileid=\"0\" duration=\"100\"/></animation></tile></tileset><layer "
             "name=\"l\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2684354561,805306369,4026531842"
             "</data></layer><imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer><group "
             "name=\"g\"/></map>");
    seed("tile_map", "tileset-file",
         std::string(1, '\x01') +
             "<?xml version=\"1.0\"?>\n<tileset name=\"outside\" tilewidth=\"8\" tileheight=\"8\" spacing=\"0\" "
             "margin=\"0\">\n <image source=\"outside.png\" width=\"32\" height=\"32\"/>\n"
             " <tile id=\"1\"><properties><property name=\"kind\" value=\"grass\"/></properties></tile>\n"
             "</tileset>\n");
}

void propertyFiles() {
    seed("properties", "material",
         "// a material file\ntitle = Stone wall\nscale 2\n$shade = 0.5, 0.5, 0.5\nmaterial base\n{\n"
         "    $shade = 1, 1, 1\n    tint = ${shade}\n    technique lit { pass one { blend = true } }\n}\n"
         "/* a block */ material stone : base\n{\n    rows = 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1\n"
         "    rotation = 0, 0, 1, 90\n    color = #ff800040\n    rgb = #00ff00\n    size = 3, 4\n}\n");
}

void storeFiles() {
    seed("user_default", "entries",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
         "    <entry key=\"name\" value=\"A &amp; B\"/>\n    <entry key=\"score\" value=\"1234567\"/>\n"
         "    <entry key=\"ratio\" value=\"0.10000000000000001\"/>\n    <entry key=\"on\" value=\"true\"/>\n"
         "</userDefaultRoot>\n");
}

void jsonTexts() {
    seed("easy_json", "effect",
         "{\"name\": \"burst\", \"count\": 12, \"scale\": -2.75, \"loop\": true, \"gone\": false, \"none\": null,\n"
         " \"items\": [{\"type\": 1, \"pos\": [0, 4.5]}, {\"type\": 2, \"children\": [[], {}]}]}");
}

// Window bits 15 make a zlib stream, 31 a gzip one.
std::string deflated(int windowBits, const std::string& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        fuzz::fail("cannot start a deflate stream");
    }
    std::string out(compressBound(static_cast<uLong>(bytes.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        fuzz::fail("cannot deflate a seed");
    }
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void particleFiles() {
    const std::string png = encodedImage(4, 4, true, ".png");
    const std::string packed = deflated(31, png);
    char* encoded = nullptr;
    unsigned int encodedLength = 0;
    base64Encode(packed.data(), static_cast<unsigned int>(packed.size()), &encoded, &encodedLength);
    ValueMap gravity;
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, double>>{{"maxParticles", 30}, {"duration", -1}, {"particleLifespan", 1.5},
                                                     {"angle", 90}, {"angleVariance", 20}, {"speed", 60},
                                                     {"gravityx", 0}, {"gravityy", -40}, {"emitterType", 0},
                                                     {"startParticleSize", 8}, {"finishParticleSize", 2},
                                                     {"startColorRed", 1}, {"startColorAlpha", 1},
                                                     {"blendFuncSource", 770}, {"blendFuncDestination", 1}}) {
        gravity[key] = Value(value);
    }
    gravity["textureFileName"] = Value("embedded.png");
    gravity["textureImageData"] = Value(std::string(encoded, encodedLength));
    delete[] encoded;
    seed("particle_file", "gravity-embedded", plistOf(gravity));
    ValueMap radius = gravity;
    radius["emitterType"] = Value(1.0);
    radius["maxRadius"] = Value(40.0);
    radius["minRadius"] = Value(4.0);
    radius["rotatePerSecond"] = Value(90.0);
    radius.erase("textureImageData");
    seed("particle_file", "radius-missing-texture", plistOf(radius));
}

// ---- sounds ----

void sounds() {
    // 16-bit mono WAV at 8000 Hz, 64 frames of a ramp.
    std::string pcm;
    for (int i = 0; i < 64; ++i) {
        pcm += le(static_cast<uint32_t>((i * 1024) & 0xFFFF), 2);
    }
    const std::string format = le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
    seed("sound", "mono.wav",
         "RIFF" + le(static_cast<uint32_t>(4 + 8 + format.size() + 8 + pcm.size()), 4) + "WAVE" + "fmt " +
             le(static_cast<uint32_t>(format.size()), 4) + format + "data" + le(static_cast<uint32_t>(pcm.size()), 4) + pcm);
    // The compressed formats, each long enough to pass the harness's decode
    // bound; and Ogg files cut inside a page, whose streams state no length
    // (the Vorbis one spans several pages, so that cut inside its last it
    // still decodes past the bound). The encoder picks each Ogg stream's
    // serial number at random: those seeds differ from run to run.
    struct Encoded {
        const char* name;
        int format;
        double seconds;
        int sampleRate;
        int channels;
    };
    const Encoded encoded[] = {
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 6.0, 22050, 1},
        {"stereo.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2.0, 48000, 2},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0, 22050, 1},
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1.0, 22050, 1},
    };
    for (const Encoded& e : encoded) {
        const std::string path = scratch(e.name);
        if (!test::writeToneEncoded(path, test::Tone{e.seconds, e.sampleRate, e.channels}, e.format)) {
            fuzz::fail("cannot encode the seed %s", e.name);
        }
        const std::string bytes = readAll(path);
        seed("sound", e.name, bytes);
        if ((e.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
            seed("sound", std::string("cut-last-page-") + e.name, test::cutInsideOggPage(bytes, test::kLastOggPage));
            seed("sound", std::string("cut-headers-") + e.name, test::cutInsideOggPage(bytes, 1));
        }
    }
}

// ---- WebSocket frames as a server sends them ----

std::string serverFrame(bool fin, int opcode, const std::string& payload) {
    std::string head(1, static_cast<char>((fin ? 0x80 : 0) | opcode));
    if (payload.size() < 126) {
        head += static_cast<char>(payload.size());
    } else {
        head += static_cast<char>(126);
        head += be(static_cast<uint32_t>(payload.size()), 2);
    }
    return head + payload;
}

void webSocketFrames() {
    seed("websocket_frames", "text-and-close", serverFrame(true, 1, "hello") + serverFrame(true, 8, be(1000, 2) + "bye"));
    seed("websocket_frames", "fragments-and-ping",
         serverFrame(false, 1, "frag") + serverFrame(true, 9, "ping") + serverFrame(false, 0, "men") +
             serverFrame(true, 0, "ted") + serverFrame(true, 2, std::string(300, '\x7F')));
}

// ---- HTTP answers as a server sends them, head first ----

void httpResponseHeads() {
    const std::string harness = "xhr_response_head";
    seed(harness, "ok-with-headers",
         "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Twice: first\r\nX-Twice: second\r\n"
         "Content-Length: 5\r\n\r\nhello");
    seed(harness, "interim-then-not-found",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    seed(harness, "no-reason-chunked-with-trailer",
         "HTTP/1.1 200\r\nTransfer-Encoding: chunked\r\nX-Empty:\r\n\r\n5\r\nhello\r\n0\r\nX-Trailer: t\r\n\r\n");
    seed(harness, "old-version-no-length", "HTTP/1.0 200 Fine  thanks\r\n:no key\r\nConnection: close\r\n\r\nbody");
    // Past the harness's 16 KiB body bound, declared and not.
    seed(harness, "declared-body-over-bound",
         "HTTP/1.1 200 OK\r\nContent-Length: 20000\r\n\r\n" + std::string(20000, 'b'));
    seed(harness, "unsized-body-over-bound", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(20000, 'b'));
    // Past libcurl's 100 KiB bound of one header line.
    seed(harness, "header-line-over-bound",
         "HTTP/1.1 200 OK\r\nX-Long: " + std::string(110000, 'v') + "\r\nContent-Length: 0\r\n\r\n");
}

void armatureFiles() {
    seed("armature_file", "hero",
         R"({"armatures": [{"name": "hero", "bones": [{"name": "body", "x": 1, "y": 2, "rotation": 30},
  {"name": "arm", "parent": "body", "z": 2, "scaleX": 2, "displays": [{"type": 0, "name": "arm.png"},
  {"type": 1, "name": "hero"}, {"type": 2, "name": "spark"}]}]}],
 "animations": [{"name": "hero", "movements": [{"name": "walk", "duration": 6, "durationTo": 2, "loop": true,
  "bones": [{"name": "arm", "frames": [{"index": 0, "x": 1, "tween": true}, {"index": 3, "rotation": 90,
  "displayIndex": 1, "event": "hit"}, {"index": 6, "scaleY": 0.5, "tween": false}]}]},
  {"name": "jump", "duration": 0, "loop": false}]}],
 "textures": [{"name": "arm", "width": 8, "height": 4, "pivotX": 0.5, "pivotY": 0.5,
  "contours": [[{"x": 0, "y": 0}, {"x": 8, "y": 4}]]}]})");
    seed("armature_file", "parent-later",
         R"({"armatures": [{"name": "a", "bones": [{"name": "x", "parent": "y"}, {"name": "y"}]}]})");
}

// ---- material text ----

void materials() {
    seed("material", "states",
         "material stone\n{\n    renderState\n    {\n        blend = true\n        blendSrc = SRC_ALPHA\n"
         "        blendDst = ONE_MINUS_SRC_ALPHA\n        depthFunc = LEQUAL\n    }\n"
         "    technique lit\n    {\n        pass\n        {\n            renderState\n            {\n"
         "                cullFace = true\n                cullFaceSide = FRONT\n                frontFace = CW\n"
         "            }\n        }\n    }\n}\n");
    seed("material", "shader",
         "material glow : base\n{\n    technique\n    {\n        pass 0\n        {\n            shader\n"
         "            {\n                vertexShader = a.vsh\n                fragmentShader = a.fsh\n"
         "                defines = LIGHTS 2\n                u_color = 1, 0.5, 0.25, 1\n"
         "                u_scale = 2\n                sampler u_texture\n                {\n"
         "                    path = t.png\n                    wrapS = REPEAT\n                }\n"
         "            }\n        }\n    }\n}\n");
}

void gameEffects() {
    seed("game_effects", "particle",
         "{\"img\": \"fx/dot.png\", \"max\": 50, \"d\": 2.5, \"mode\": 1, \"ptype\": 1, \"rate\": 10.5,"
         " \"l\": 1, \"lv\": 0.25, \"ss\": 8, \"es\": 2, \"bsr\": 4, \"ber\": 40, \"brps\": 90,"
         " \"scr\": 1, \"sca\": 1, \"eca\": 0, \"bfs\": 1, \"bfd\": 771, \"arid\": true, \"bad\": [1]}");
    seed("game_effects", "effect",
         "{\"hit\": [{\"type\": \"image\", \"resPath\": \"dot.png\", \"id\": \"a\", \"sx\": 16, \"sy\": 8,"
         " \"action\": [\"sequence\", [[\"fadeOut\", 0.5], [\"remove\", 0, false]]]},"
         " {\"type\": \"animate\", \"name\": \"run\", \"beginNum\": 0, \"frames\": [0, 2, 3], \"time\": 1,"
         " \"isRepeat\": true, \"params\": {\"color\": [255, 0, 0], \"blend\": [770, 771]}},"
         " {\"type\": \"particle\", \"resPath\": \"game.json\", \"max\": 5, \"d\": -1, \"positionType\": 0}],"
         " \"none\": []}");
    seed("game_effects", "action",
         "[\"spawn\", [[\"repeat\", [\"easeBackOut\", [\"bezierBy\", 1, [0, 0, 5, 5, 10, 0]]], 2],"
         " [\"tintto\", 1, [300, 20, 5]], [\"animate\", 1, \"run\", 4], [\"shake\", 0.5, 3, 3]]]");
}

void studioFiles() {
    seed("studio_scene", "scene",
         R"({"node": {"name": "root", "children": [{"class": "cc.Sprite", "actionTag": 1, "position": {"x": 1}},)"
         R"({"class": "ccui.Widget", "color": {"r": 1}, "children": [{"class": "cc.Layer"}]}]},)"
         R"("action": {"duration": 20, "timeSpeed": 2, "animations": [{"name": "a", "startIndex": 0, "endIndex": 9}],)"
         R"("timelines": [{"actionTag": 1, "frames": [)"
         R"({"kind": "PositionFrame", "frameIndex": 0, "tweenType": -1, "easingParams": [0, 0, 0.5, 0, 0.5, 1, 1, 1]},)"
         R"({"kind": "PositionFrame", "frameIndex": 10, "position": {"x": 5, "y": 6}},)"
         R"({"kind": "EventFrame", "frameIndex": 3, "event": "e"}, {"kind": "AlphaFrame", "alpha": 3},)"
         R"({"kind": "InnerActionFrame", "innerActionType": 2}]}]}})");
    seed("studio_scene", "gui", R"({"widget": {"class": "Widget", "options": {"a": [1]}, "children": [{"class": "X"}]}})");
    seed("studio_scene", "wrong-kinds", R"({"node": {"children": {"x": 1}, "tag": "t"}, "action": []})");
    // Numbers past every integer kind, a key given twice, zero characters.
    seed("com_attribute", "kinds",
         R"({"hp": 100, "speed": 2.5, "alive": true, "name": "hero", "low": -2147483648, "big": 3000000000,)"
         R"( "huge": -1e300, "hp": "full", "z\u0000ero": "a\u0000b"})");
    seed("com_attribute", "nested", R"({"hp": 1, "items": [1, 2], "more": {"a": null}})");
    // A first byte of 0xFE pads the file past the bound, 0xFD up to it.
    seed("com_attribute", "past-bound", "\xfe{\"hp\": 1}");
    seed("com_attribute", "at-bound", "\xfd{\"hp\": 1}");
    seed("localization_json", "texts",
         R"({"title": "Titre", "ok": "D'accord", "count": 3, "title": "Titre 2", "count": "trois",)"
         R"( "z\u0000ero": "\u00e9t\u00e9", "held": null})");
    seed("localization_json", "not-an-object", R"(["title", "Titre"])");
    seed("localization_json", "past-bound", "\xfe{\"title\": \"Titre\"}");
    seed("localization_json", "at-bound", "\xfd{\"title\": \"Titre\"}");
}

// ---- Wavefront models ----

void wavefrontModels() {
    seed("wavefront_model", "quad-and-polygon",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n"
         "g quad\nf 1/1/1 2/2/1 3/3/1 4/1/1\ng five\nf -5 -4 -1 -3 -2\n");
    seed("wavefront_model", "material",
         "mtl newmtl red;Kd 1 0 0;map_Kd skin.png\n"
         "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\no tri\nf 1 2 3\n");
    seed("wavefront_model", "bad-index", "v 0 0 0\nv 1 0 0\nf 1 2 7\nf 1//4 2 3\n");
    // Past the harness's bounds: more vertices than it takes, and a file
    // longer than it reads.
    std::string many;
    for (int i = 0; i < 300; ++i) {
        many += "v " + std::to_string(i) + " 0 0\n";
    }
    for (int i = 1; i + 2 <= 300; i += 3) {
        many += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    }
    seed("wavefront_model", "many-vertices", many);
    std::string longer = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    while (longer.size() < 9000) {
        longer += "# a comment that only makes the file longer\n";
    }
    seed("wavefront_model", "longer-than-read", longer);
}

// ---- What a model import's child sends back ----

// The answers for the rig, for a model past the harness's bounds, and for a
// refusal with its notes.
void modelImportAnswers(const test::SkinnedModelSpec& rig) {
    const std::string path = scratch("rig.gltf");
    const std::string text = test::skinnedGltf(rig);
    fuzz::writeFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ModelImportRequest request;
    request.path = path;
    Data bytes;
    bytes.copy(reinterpret_cast<const unsigned char*>(text.data()), static_cast<ssize_t>(text.size()));
    request.bytes = std::make_shared<Data>(std::move(bytes));
    request.roots = {fuzz::scratchDirectory()};
    const ModelImportResult rigAnswer = importModel(request);
    if (!rigAnswer.ok) {
        fuzz::fail("the seed rig does not import: %s", rigAnswer.error.c_str());
    }
    seed("model_import_answer", "rig", encodeModelImport(rigAnswer));
    ModelImportResult refusal;
    refusal.error = "a skin names the bone \"x\", which is no node of the model";
    refusal.notes = {"\"../b.bin\" is refused: it leaves the resource folders"};
    seed("model_import_answer", "refusal", encodeModelImport(refusal));
    ModelImportResult many = rigAnswer;
    for (int i = 0; i < 20; ++i) {
        many.model.bones.push_back(many.model.bones.back());
        many.model.bones.back().parent = static_cast<int>(many.model.bones.size()) - 2;
    }
    seed("model_import_answer", "many-bones", encodeModelImport(many));
}

// ---- glTF, Collada and FBX models (the first byte picks the format) ----

void models3d() {
    test::SkinnedModelSpec rig;
    rig.endTranslation = {Vec3(0, 0, 0), Vec3(1, 1, 0)};
    rig.endTurnZ = {0.5f, 0.25f};
    seed("model_3d", "skinned-gltf", std::string(1, '\0') + test::skinnedGltf(rig));
    const test::GltfParts apart = test::skinnedGltfParts(rig, "b.bin");
    seed("model_3d", "gltf-and-buffer", std::string(1, '\0') + apart.json + "--b.bin--\n" + apart.buffer);
    seed("model_3d", "skinned-glb", std::string(1, '\1') + test::skinnedGlb(rig));
    seed("model_3d", "triangle-dae", std::string(1, '\2') + test::triangleCollada());
    seed("model_3d", "triangle-fbx", std::string(1, '\3') + test::triangleFbx());
    // Past the harness's bounds: more bones and key frames than it takes,
    // and a file longer than it reads.
    test::SkinnedModelSpec many;
    many.boneNames.clear();
    for (int i = 0; i < 20; ++i) {
        many.boneNames.push_back("b" + std::to_string(i));
        many.endTurnZ.push_back(0.1f);
    }
    seed("model_3d", "many-bones", std::string(1, '\1') + test::skinnedGlb(many));
    for (int i = 20; i < 60; ++i) {
        many.boneNames.push_back("b" + std::to_string(i));
    }
    seed("model_3d", "longer-than-read", std::string(1, '\0') + test::skinnedGltf(many));
    modelImportAnswers(rig);
}

// ---- console lines, the file server's record, inflate ----

void consoleLines() {
    seed("console_line", "commands", "echo hello\n  x   two  words \r\n\n\t\nnosuch thing\necho\n");
    seed("console_line", "over-the-bound", "echo short\necho " + std::string(70000, 'l') + "\necho after\n");
    std::string many;
    for (int i = 0; i < 300; ++i) {
        many += "x " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
    }
    seed("console_line", "many", many + "echo unfinished");
}

void fileInfoRecords() {
    seed("file_info", "record", R"({"src/main.lua":"1700000000","res/a b.png":"1700000001","x":"2"})");
    seed("file_info", "kinds", R"({"n":1,"s":"t","o":{"a":"b"},"e":"\u0000\"\\","s":"again"})");
    seed("file_info", "deep", std::string(100000, '[') + std::string(100000, ']'));
}

void inflateStreams() {
    const std::string text = "the engine inflates this text, and a little more of it. ";
    const std::string bound = be(4096, 2);
    seed("inflate", "zlib", bound + deflated(15, text + text));
    seed("inflate", "gzip", bound + deflated(31, text));
    seed("inflate", "cut-short", bound + deflated(15, text).substr(0, 20));
    // A megabyte of zeros from a few hundred bytes, far past the bound.
    seed("inflate", "bomb", be(0xFFFF, 2) + deflated(15, std::string(1 << 20, '\0')));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    fuzz::quietEngineLog();
    gRoot = argv[1];
    packages();
    packageTextures();
    plists();
    spriteSheets();
    simulatorFiles();
    zips();
    scripts();
    images();
    tgaImages();
    tileMaps();
    propertyFiles();
    storeFiles();
    jsonTexts();
    particleFiles();
    sounds();
    webSocketFrames();
    httpResponseHeads();
    bitmapFonts();
    outlines();
    faces();
    httpParameters();
    armatureFiles();
    materials();
    gameEffects();
    studioFiles();
    wavefrontModels();
    consoleLines();
    fileInfoRecords();
    inflateStreams();
    models3d();
    return 0;
}

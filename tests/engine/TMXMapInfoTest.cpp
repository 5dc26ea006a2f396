#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/2d/TMXXMLParser.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TmxFixtures.h"

namespace duroz2d {
namespace {

using test::TmxData;

// Maps written into a folder that is one of the resource roots, with a
// 16 x 16 tileset image of four 8 x 8 tiles beside them.
class TMXMapInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        searchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->addSearchPath(dir.path());
        dir.write("maps/tiles.png", test::cellsPng(16, 16, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}));
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    TMXMapInfo* read(const std::string& body, const std::string& attributes = kOrtho) {
        return TMXMapInfo::createWithXML(test::tmxMap(attributes, body), dir.path() + "maps");
    }

    static constexpr const char* kOrtho =
        "orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"";
    const std::string tileset = test::tmxTileset(1, "tiles.png", 8, 8, 16, 16);

    test::TempDir dir;
    test::LogCapture logs;
    std::vector<std::string> searchPaths;
};

TEST_F(TMXMapInfoTest, EveryEncodingAndCompressionReadsTheSameGIDs) {
    const std::vector<uint32_t> gids = {1, 2, 0, 3, 4 | kTMXTileHorizontalFlag, 1 | kTMXFlipedAll};
    const struct {
        TmxData form;
        int attribs;
    } cases[] = {
        {TmxData::Xml, TMXLayerAttribNone},
        {TmxData::Csv, TMXLayerAttribCSV},
        {TmxData::Base64, TMXLayerAttribBase64},
        {TmxData::Zlib, TMXLayerAttribBase64 | TMXLayerAttribZlib},
        {TmxData::Gzip, TMXLayerAttribBase64 | TMXLayerAttribGzip},
    };
    for (const auto& c : cases) {
        TMXMapInfo* info = read(tileset + test::tmxLayer("ground", 3, 2, gids, c.form));
        ASSERT_NE(info, nullptr) << static_cast<int>(c.form) << ": " << logs.lines().back();
        ASSERT_EQ(info->getLayers().size(), 1);
        EXPECT_EQ(info->getLayers().at(0)->_tiles, gids) << static_cast<int>(c.form);
        EXPECT_EQ(info->getLayerAttribs(), c.attribs) << static_cast<int>(c.form);
    }
}

TEST_F(TMXMapInfoTest, TheMapItsTilesetsAndLayersKeepTheirAttributes) {
    TMXMapInfo* info = read(test::tmxTileset(5, "tiles.png", 6, 7, 16, 16, "spacing=\"2\" margin=\"1\"",
                                             "<tileoffset x=\"3\" y=\"4\"/>") +
                            test::tmxLayer("sky", 3, 2, {5, 5, 5, 5, 5, 5}, TmxData::Csv,
                                           "visible=\"0\" opacity=\"0.5\" offsetx=\"10\" offsety=\"20\""));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getMapSize(), Size(3, 2));
    EXPECT_EQ(info->getTileSize(), Size(8, 8));
    TMXTilesetInfo* set = info->getTilesets().at(0);
    EXPECT_EQ(set->_firstGid, 5u);
    EXPECT_EQ(set->_tileSize, Size(6, 7));
    EXPECT_EQ(set->_spacing, 2);
    EXPECT_EQ(set->_margin, 1);
    EXPECT_EQ(set->_tileOffset, Vec2(3, 4));
    EXPECT_EQ(set->_sourceImage, dir.path() + "maps/tiles.png");
    TMXLayerInfo* layer = info->getLayers().at(0);
    EXPECT_EQ(layer->_name, "sky");
    EXPECT_FALSE(layer->_visible);
    EXPECT_EQ(layer->_opacity, 128);
    EXPECT_EQ(layer->_offset, Vec2(10, -20));
}

TEST_F(TMXMapInfoTest, OrientationsAndStaggerSettingsAreRead) {
    const struct {
        const char* attributes;
        int orientation;
        int axis;
        int index;
        int side;
    } cases[] = {
        {"orientation=\"orthogonal\"", TMXOrientationOrtho, TMXStaggerAxis_Y, TMXStaggerIndex_Even, 0},
        {"orientation=\"isometric\"", TMXOrientationIso, TMXStaggerAxis_Y, TMXStaggerIndex_Even, 0},
        {"orientation=\"staggered\" staggeraxis=\"x\" staggerindex=\"odd\"", TMXOrientationStaggered,
         TMXStaggerAxis_X, TMXStaggerIndex_Odd, 0},
        {"orientation=\"hexagonal\" staggeraxis=\"y\" staggerindex=\"even\" hexsidelength=\"6\"", TMXOrientationHex,
         TMXStaggerAxis_Y, TMXStaggerIndex_Even, 6},
    };
    for (const auto& c : cases) {
        TMXMapInfo* info =
            read(tileset, std::string(c.attributes) + " width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"");
        ASSERT_NE(info, nullptr) << c.attributes;
        EXPECT_EQ(info->getOrientation(), c.orientation) << c.attributes;
        EXPECT_EQ(info->getStaggerAxis(), c.axis) << c.attributes;
        EXPECT_EQ(info->getStaggerIndex(), c.index) << c.attributes;
        EXPECT_EQ(info->getHexSideLength(), c.side) << c.attributes;
    }
}

TEST_F(TMXMapInfoTest, ObjectsStandInNodeSpaceWithTheirShapesAndProperties) {
    // A map 2 tiles of 8 high: 16 pixels.
    TMXMapInfo* info = read(tileset +
                            "<objectgroup name=\"things\" offsetx=\"2\" offsety=\"3\">"
                            "<properties><property name=\"layerKind\" value=\"spawn\"/></properties>"
                            "<object id=\"7\" name=\"door\" type=\"exit\" x=\"4\" y=\"2\" width=\"6\" height=\"5\""
                            " rotation=\"45\" gid=\"2147483650\">"
                            "<properties><property name=\"target\" value=\"hall\"/></properties></object>"
                            "<object name=\"fence\" x=\"1\" y=\"1\"><polygon points=\"0,0 4,0 4,-3\"/></object>"
                            "<object name=\"path\" x=\"0\" y=\"0\"><polyline points=\"1,2 3.5,4\"/></object>"
                            "</objectgroup>");
    ASSERT_NE(info, nullptr);
    TMXObjectGroup* group = info->getObjectGroups().at(0);
    EXPECT_EQ(group->getGroupName(), "things");
    EXPECT_EQ(group->getPositionOffset(), Vec2(2, -3));
    EXPECT_EQ(group->getProperty("layerKind").asString(), "spawn");
    ASSERT_EQ(group->getObjects().size(), 3u);
    ValueMap door = group->getObject("door");
    EXPECT_EQ(door["type"].asString(), "exit");
    EXPECT_FLOAT_EQ(door["x"].asFloat(), 4);
    EXPECT_FLOAT_EQ(door["y"].asFloat(), 16 - 2 - 5);
    EXPECT_FLOAT_EQ(door["width"].asFloat(), 6);
    EXPECT_FLOAT_EQ(door["height"].asFloat(), 5);
    EXPECT_FLOAT_EQ(door["rotation"].asFloat(), 45);
    EXPECT_DOUBLE_EQ(door["gid"].asDouble(), 2147483650.0);
    EXPECT_EQ(door["target"].asString(), "hall");
    ValueMap fence = group->getObject("fence");
    const ValueVector& polygon = fence["points"].asValueVector();
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_FLOAT_EQ(polygon[2].asValueMap().at("x").asFloat(), 4);
    EXPECT_FLOAT_EQ(polygon[2].asValueMap().at("y").asFloat(), -3);
    ValueMap path = group->getObject("path");
    const ValueVector& line = path["polylinePoints"].asValueVector();
    ASSERT_EQ(line.size(), 2u);
    EXPECT_FLOAT_EQ(line[1].asValueMap().at("x").asFloat(), 3.5f);
    EXPECT_TRUE(group->getObject("nobody").empty());
}

TEST_F(TMXMapInfoTest, PropertiesOfMapLayerAndTilesAreStringsAndTilesAreKeyedByGID) {
    dir.write("maps/sets/outer.tsx",
              "<?xml version=\"1.0\"?><tileset name=\"outer\" tilewidth=\"8\" tileheight=\"8\">"
              "<image source=\"../tiles.png\" width=\"16\" height=\"16\"/>"
              "<tile id=\"1\"><properties><property name=\"solid\" value=\"true\"/></properties></tile>"
              "</tileset>");
    TMXMapInfo* info = read("<properties><property name=\"title\" value=\"first\"/>"
                            "<property name=\"level\" type=\"int\" value=\"3\"/></properties>"
                            "<tileset firstgid=\"11\" source=\"sets/outer.tsx\"/>" +
                            test::tmxLayer("ground", 3, 2, {11, 12, 0, 0, 0, 0}, TmxData::Csv,
                                           "><properties><property name=\"depth\" value=\"far\"/></properties"));
    ASSERT_NE(info, nullptr) << logs.lines().back();
    EXPECT_EQ(info->getProperties()["title"].getType(), Value::Type::STRING);
    EXPECT_EQ(info->getProperties()["level"].asString(), "3");
    EXPECT_EQ(info->getLayers().at(0)->_properties["depth"].asString(), "far");
    ASSERT_EQ(info->getTileProperties().count(12), 1u);
    EXPECT_EQ(info->getTileProperties()[12].asValueMap().at("solid").asString(), "true");
    EXPECT_EQ(info->getTilesets().at(0)->_firstGid, 11u);
    EXPECT_EQ(info->getTilesets().at(0)->_sourceImage, dir.path() + "maps/tiles.png");
    EXPECT_EQ(info->getExternalTilesetFileName(), dir.path() + "maps/sets/outer.tsx");
}

TEST_F(TMXMapInfoTest, RectsForGIDsCountMarginAndSpacingAndIgnoreFlips) {
    TMXTilesetInfo set;
    set._firstGid = 3;
    set._tileSize = Size(8, 8);
    set._margin = 1;
    set._spacing = 2;
    set._imageSize = Size(20, 20);  // two columns: 1 + 8 + 2 + 8 + 1
    const struct {
        uint32_t gid;
        Rect rect;
    } cases[] = {
        {3, Rect(1, 1, 8, 8)},
        {4, Rect(11, 1, 8, 8)},
        {5, Rect(1, 11, 8, 8)},
        {6 | kTMXTileVerticalFlag | kTMXTileDiagonalFlag, Rect(11, 11, 8, 8)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set.getRectForGID(c.gid), c.rect) << c.gid;
    }
    // An image width a file gives beyond any integer lays every gid in the
    // first row; none at all (NaN) gives the first tile's place.
    set._imageSize = Size(6.4e23f, 20);
    EXPECT_EQ(set.getRectForGID(5), Rect(21, 1, 8, 8));
    set._imageSize = Size(std::nanf(""), 20);
    EXPECT_EQ(set.getRectForGID(5), Rect(1, 1, 8, 8));
}

TEST_F(TMXMapInfoTest, HostileAndBrokenMapsAreRefusedWithALineSayingWhy) {
    const std::string bomb = test::base64Text(test::deflateBytes(std::string(8 << 20, '\0'), false));
    const std::string bigLayer = test::tmxLayer("huge", 5000, 5000, {}, TmxData::Csv);
    std::string manyLayers;
    for (int i = 0; i < 257; ++i) {
        manyLayers += test::tmxLayer("l", 3, 2, {1, 1, 1, 1, 1, 1}, TmxData::Csv);
    }
    const struct {
        std::string what;
        std::string body;
        std::string attributes;
        std::string line;
    } cases[] = {
        {"an inflation bomb", tileset + "<layer name=\"boom\" width=\"3\" height=\"2\"><data encoding=\"base64\""
                                        " compression=\"zlib\">" + bomb + "</data></layer>",
         kOrtho, "layer \"boom\": its data holds more tiles than the layer"},
        {"a short zlib layer", tileset + "<layer name=\"short\" width=\"3\" height=\"2\"><data encoding=\"base64\""
                                         " compression=\"zlib\">" +
                                    test::base64Text(test::deflateBytes(test::gidBytes({1, 2}), false)) +
                                    "</data></layer>",
         kOrtho, "layer \"short\": its data holds fewer tiles than the layer"},
        {"a long base64 layer", tileset + test::tmxLayer("long", 3, 2, {1, 1, 1, 1, 1, 1, 1}, TmxData::Base64),
         kOrtho, "layer \"long\": its data holds more tiles than the layer"},
        {"a long CSV layer", tileset + test::tmxLayer("csv", 3, 2, {1, 1, 1, 1, 1, 1, 1}, TmxData::Csv), kOrtho,
         "layer \"csv\": its data holds more tiles than the layer"},
        {"a short XML layer", tileset + test::tmxLayer("xml", 3, 2, {1}, TmxData::Xml), kOrtho,
         "layer \"xml\": its data holds fewer tiles than the layer"},
        {"bad base64", tileset + "<layer name=\"b64\" width=\"1\" height=\"1\"><data encoding=\"base64\">AQ*A"
                                 "AAAA</data></layer>",
         kOrtho, "layer \"b64\": its base64 data holds a character outside base64"},
        {"CSV that is no number", tileset + "<layer name=\"junk\" width=\"1\" height=\"1\"><data encoding=\"csv\">"
                                            "x</data></layer>",
         kOrtho, "layer \"junk\": its CSV data holds a value that is no GID"},
        {"an unknown encoding", tileset + "<layer name=\"hex\" width=\"1\" height=\"1\"><data encoding=\"hex\">"
                                          "01</data></layer>",
         kOrtho, "layer \"hex\": encoding \"hex\" is unknown"},
        {"zstd", tileset + "<layer name=\"z\" width=\"1\" height=\"1\"><data encoding=\"base64\""
                           " compression=\"zstd\">AAAA</data></layer>",
         kOrtho, "layer \"z\": zstd-compressed data is not read"},
        {"a huge map", tileset, "width=\"5000\" height=\"5000\" tilewidth=\"8\" tileheight=\"8\"",
         "a map of 5000 x 5000 tiles is too large"},
        {"a huge layer", tileset + bigLayer, kOrtho, "layer \"huge\" of 5000 x 5000 tiles is too large"},
        {"tiles of no size", tileset, "width=\"3\" height=\"2\" tilewidth=\"0\" tileheight=\"8\"",
         "tiles of 0 x 8 pixels are not supported"},
        {"tiles above 4096", test::tmxTileset(1, "tiles.png", 4097, 8, 16, 16), kOrtho,
         "has tiles of 4097 x 8 pixels, not supported"},
        {"257 layers", tileset + manyLayers, kOrtho, "a map of more than 256 layers or tilesets is not read"},
        {"an image outside the resources", test::tmxTileset(1, "../../../../../../etc/passwd", 8, 8, 16, 16),
         kOrtho, "leaves the resource folders"},
        {"an absolute image path", test::tmxTileset(1, dir.path() + "maps/tiles.png", 8, 8, 16, 16), kOrtho,
         "the files a map names are relative to it"},
        {"a tileset file outside the resources", "<tileset firstgid=\"1\" source=\"../../../../../../etc/x.tsx\"/>",
         kOrtho, "leaves the resource folders"},
        {"an unknown orientation", tileset, "orientation=\"round\" width=\"1\" height=\"1\" tilewidth=\"8\""
                                            " tileheight=\"8\"",
         "orientation \"round\" is not supported"},
        {"an infinite map", tileset + "<layer name=\"ground\" width=\"16\" height=\"16\"><data encoding=\"csv\">"
                                      "<chunk x=\"0\" y=\"0\" width=\"16\" height=\"16\">1,2</chunk></data></layer>",
         std::string(kOrtho) + " infinite=\"1\"", "TMXMapInfo: infinite (chunked) maps are not read"},
    };
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(read(c.body, c.attributes), nullptr) << c.what;
        EXPECT_TRUE(logs.contains(c.line)) << c.what << ": " << (logs.lines().empty() ? "" : logs.lines().back());
    }
}

// Image layers, layer groups and tile animations are left out of a map
// that is still made, each with one line.
TEST_F(TMXMapInfoTest, WhatTheMapLeavesOutItNamesInOneLine) {
    const std::string ground = test::tmxLayer("ground", 3, 2, {1, 2, 3, 4, 1, 2}, TmxData::Csv);
    const std::string animated =
        "<tile id=\"0\"><animation><frame tileid=\"2\" duration=\"100\"/><frame tileid=\"0\" duration=\"100\"/>"
        "</animation></tile><tile id=\"1\"><animation><frame tileid=\"3\" duration=\"50\"/></animation></tile>";
    const std::string water = "<tileset firstgid=\"1\" name=\"water\" tilewidth=\"8\" tileheight=\"8\">"
                              "<image source=\"tiles.png\" width=\"16\" height=\"16\"/>" + animated + "</tileset>";
    const std::string lava = "<tileset firstgid=\"5\" name=\"lava\" tilewidth=\"8\" tileheight=\"8\">"
                             "<image source=\"tiles.png\" width=\"16\" height=\"16\"/>" + animated + "</tileset>";
    const struct {
        std::string what;
        std::string body;
        std::string line;
    } cases[] = {
        {"an image layer", tileset + ground + "<imagelayer id=\"2\" name=\"sky\"><image source=\"tiles.png\"/>"
                                              "</imagelayer>",
         "TMXMapInfo: image layer \"sky\" is not drawn; the map is made without it"},
        {"a layer group", tileset + "<group name=\"trees\">" + ground + "</group>" + ground,
         "TMXMapInfo: the layers of group \"trees\" are not read; the map is made without them"},
        {"an animated tileset", water + ground,
         "TMXMapInfo: tile animations are not played: the animated tiles of tileset \"water\" show their first "
         "frame"},
        {"two animated tilesets", water + lava + ground,
         "TMXMapInfo: tile animations are not played: the animated tiles of tileset \"water\", \"lava\" show "
         "their first frame"},
    };
    for (const auto& c : cases) {
        logs.clear();
        TMXMapInfo* info = read(c.body);
        ASSERT_NE(info, nullptr) << c.what;
        EXPECT_EQ(info->getLayers().size(), 1) << c.what;
        EXPECT_EQ(logs.lines(), std::vector<std::string>{c.line}) << c.what;
    }
    // The animated tiles show their first frames; the others themselves.
    TMXTilesetInfo* set = read(water + ground)->getTilesets().at(0);
    EXPECT_EQ(set->getShownGID(1), 3u);
    EXPECT_EQ(set->getShownGID(2 | kTMXTileHorizontalFlag), 4u | kTMXTileHorizontalFlag);
    EXPECT_EQ(set->getShownGID(3), 3u);
}

TEST_F(TMXMapInfoTest, ATilesetImagesTransparentColourIsReadAsAKey) {
    const struct {
        const char* trans;
        bool keyed;
        Color3B color;
    } cases[] = {
        {"ff00ff", true, Color3B(255, 0, 255)},
        {"#A0b1C2", true, Color3B(0xa0, 0xb1, 0xc2)},
        {"0x00ff", false, Color3B()},
        {"ff00f", false, Color3B()},
        {"ff00ffe", false, Color3B()},
        {"gg00ff", false, Color3B()},
    };
    for (const auto& c : cases) {
        logs.clear();
        TMXMapInfo* info = read("<tileset firstgid=\"1\" name=\"keyed\" tilewidth=\"8\" tileheight=\"8\"><image "
                                "source=\"tiles.png\" trans=\"" + std::string(c.trans) +
                                "\" width=\"16\" height=\"16\"/></tileset>");
        ASSERT_NE(info, nullptr) << c.trans;
        const TMXTilesetInfo* set = info->getTilesets().at(0);
        EXPECT_EQ(set->_keyed, c.keyed) << c.trans;
        if (c.keyed) {
            EXPECT_TRUE(set->_transparentColor == c.color) << c.trans;
            EXPECT_TRUE(logs.lines().empty()) << c.trans;
        } else {
            EXPECT_EQ(logs.lines(), std::vector<std::string>{"TMXMapInfo: the transparent colour \"" +
                                                             std::string(c.trans) +
                                                             "\" of tileset \"keyed\" is no colour; it is ignored"});
        }
    }
}

TEST_F(TMXMapInfoTest, MalformedFilesAndChainedTilesetsGiveNothing) {
    dir.write("maps/chain.tsx", "<tileset name=\"a\" source=\"other.tsx\" tilewidth=\"8\" tileheight=\"8\"/>");
    dir.write("maps/broken.tmx", "<map width=\"1\"><layer>");
    const struct {
        const char* what;
        TMXMapInfo* (*make)(const std::string& folder);
        const char* line;
    } cases[] = {
        {"malformed XML", [](const std::string& folder) { return TMXMapInfo::create(folder + "broken.tmx"); },
         "malformed XML"},
        {"a tileset that names another",
         [](const std::string& folder) {
             return TMXMapInfo::createWithXML(
                 test::tmxMap(kOrtho, "<tileset firstgid=\"1\" source=\"chain.tsx\"/>"), folder);
         },
         "names another tileset file"},
        {"a missing file", [](const std::string& folder) { return TMXMapInfo::create(folder + "none.tmx"); },
         "no map file"},
        {"a root that is no map",
         [](const std::string& folder) { return TMXMapInfo::createWithXML("<tileset/>", folder); },
         "the root element is not <map>"},
    };
    for (const auto& c : cases) {
        logs.clear();
        EXPECT_EQ(c.make(dir.path() + "maps/"), nullptr) << c.what;
        EXPECT_TRUE(logs.contains(c.line)) << c.what;
    }
}

}  // namespace
}  // namespace duroz2d

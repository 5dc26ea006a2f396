#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "script/LuaRecordConversions.h"
#include "tests/script/TableConversionFixture.h"

namespace duroz2d {
namespace test {
namespace {

std::string describe(const FontDefinition& d) {
    std::ostringstream out;
    out << d._fontName << "|" << d._fontSize << "|" << int(d._alignment) << "," << int(d._vertAlignment) << "|"
        << d._dimensions.width << "," << d._dimensions.height << "|" << int(d._fontFillColor.r) << ","
        << int(d._fontFillColor.g) << "," << int(d._fontFillColor.b) << "|shadow " << d._shadow._shadowEnabled << ","
        << d._shadow._shadowOffset.width << "," << d._shadow._shadowOffset.height << "," << d._shadow._shadowBlur
        << "," << d._shadow._shadowOpacity << "|stroke " << d._stroke._strokeEnabled << ","
        << int(d._stroke._strokeColor.r) << "," << int(d._stroke._strokeColor.g) << ","
        << int(d._stroke._strokeColor.b) << "," << d._stroke._strokeSize;
    return out.str();
}

std::string describe(const TTFConfig& c) {
    std::ostringstream out;
    out << c.fontFilePath << "|" << c.fontSize << "|" << int(c.glyphs) << "|"
        << (c.customGlyphs ? c.customGlyphs : "(null)") << "|" << c.distanceFieldEnabled << "|" << c.outlineSize;
    return out.str();
}

std::string describe(const Uniform& u) {
    std::ostringstream out;
    out << u.location << "," << u.size << "," << u.type << "," << u.name;
    return out.str();
}

std::string describe(const VertexAttrib& a) {
    std::ostringstream out;
    out << a.index << "," << a.size << "," << a.type << "," << a.name;
    return out.str();
}

std::string describe(const MeshVertexAttrib& a) {
    std::ostringstream out;
    out << a.size << "," << a.type << "," << a.vertexAttrib << "," << a.attribSizeBytes;
    return out.str();
}

std::string describe(const Texture2D::TexParams& p) {
    std::ostringstream out;
    out << p.minFilter << "," << p.magFilter << "," << p.wrapS << "," << p.wrapT;
    return out.str();
}

std::string describe(const V3F_C4B_T2F& v) {
    std::ostringstream out;
    out << v.vertices.x << "," << v.vertices.y << "," << v.vertices.z << "|" << int(v.colors.r) << ","
        << int(v.colors.g) << "," << int(v.colors.b) << "," << int(v.colors.a) << "|" << v.texCoords.u << ","
        << v.texCoords.v;
    return out.str();
}

// What a caller has set before the read, to see which fields the reader
// leaves alone.
FontDefinition presetFont() {
    FontDefinition d;
    d._fontName = "old";
    d._fontSize = 7;
    d._dimensions = Size(7, 8);
    d._fontFillColor = Color3B::RED;
    d._shadow = FontShadow{true, Size(2, 2), 9, 9};
    d._stroke._strokeEnabled = true;
    d._stroke._strokeColor = Color3B::GREEN;
    d._stroke._strokeSize = 4;
    return d;
}

V3F_C4B_T2F presetVertex() { return V3F_C4B_T2F{Vec3(9, 9, 9), Color4B(9, 9, 9, 9), Tex2F(9, 9)}; }

using RecordTables = TableConversionFixture;

TEST_F(RecordTables, FontDefinitionPresetsAndOptionalParts) {
    expectReads<FontDefinition>(luaToFontDefinition, describe, presetFont(),
        {
            {"{}", "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 0,0,255,0,4"},
            {"{fontName = 'Sans', fontSize = 18.9, fontAlignmentH = 2, fontAlignmentV = 1}",
             "Sans|18|2,1|7,8|255,255,255|shadow 0,2,2,9,9|stroke 0,0,255,0,4"},
            {"{fontName = 12, fontSize = 2^40}", "12|-2147483648|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 0,0,255,0,4"},
            {"{fontName = true, fontSize = 'big'}", "|0|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 0,0,255,0,4"},
            {"{fontFillColor = {r = 1}, fontDimensions = {width = 100, height = 20}}",
             "Arial|32|0,0|100,20|1,0,0|shadow 0,2,2,9,9|stroke 0,0,255,0,4"},
            {"{shadowEnabled = true}", "Arial|32|0,0|7,8|255,255,255|shadow 1,5,5,1,1|stroke 0,0,255,0,4"},
            {"{shadowEnabled = true, shadowOffset = {width = 2}, shadowBlur = 'x', shadowOpacity = 0.5}",
             "Arial|32|0,0|7,8|255,255,255|shadow 1,2,0,0,0.5|stroke 0,0,255,0,4"},
            {"{shadowEnabled = false, shadowBlur = 3}",
             "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,3,9|stroke 0,0,255,0,4"},
            {"{shadowBlur = 3, strokeSize = 3}", "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 0,0,255,0,4"},
            {"{strokeEnabled = false, strokeSize = 3}",
             "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 0,0,255,0,4"},
            {"{strokeEnabled = true}", "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 1,0,0,255,1"},
            {"{strokeEnabled = true, strokeColor = {g = 9}, strokeSize = 2.5}",
             "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 1,0,9,0,2.5"},
            // Nested values of the wrong kind are reported and leave their field.
            {"{fontFillColor = 5, fontDimensions = 'x'}",
             "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 0,0,255,0,4", 2},
            {"{shadowEnabled = 1, shadowBlur = 2}", "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,2,9|stroke 0,0,255,0,4",
             1},
            {"{strokeEnabled = 'yes', strokeSize = 2}",
             "Arial|32|0,0|7,8|255,255,255|shadow 0,2,2,9,9|stroke 0,0,255,0,4", 1},
        });
    // Nested reports name no function.
    pushValue("{fontFillColor = 5}");
    log.clear();
    FontDefinition d;
    EXPECT_TRUE(luaToFontDefinition(L, 1, &d, "cc.Texture2D:initWithString"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "error:\n      argument #2 is 'number'; 'table' expected.\n");
    expectRefuses<FontDefinition>(luaToFontDefinition, describe, presetFont());
}

TEST_F(RecordTables, TTFConfigWritesEveryField) {
    const TTFConfig initial("old.ttf", 9, GlyphCollection::CUSTOM, "xyz", true, 9);
    expectReads<TTFConfig>(luaToTTFConfig, describe, initial,
        {
            {"{}", "|0|1||0|0"},
            {"{fontFilePath = 'f.ttf', fontSize = 24.7, glyphs = 3, customGlyphs = 'abc', "
             "distanceFieldEnabled = true, outlineSize = 2}",
             "f.ttf|24|3|abc|1|2"},
            {"{fontFilePath = 5, fontSize = '12', glyphs = 'x', customGlyphs = 42, distanceFieldEnabled = 1}",
             "5|12|1|42|0|0"},
            {"{fontFilePath = {}, fontSize = 2^40, glyphs = 0, customGlyphs = true, outlineSize = -1.5}",
             "|-2.14748e+09|0||0|-1"},
        });
    expectRefuses<TTFConfig>(luaToTTFConfig, describe, initial);
}

TEST_F(RecordTables, TTFConfigOwnsItsCustomGlyphs) {
    TTFConfig config;
    pushValue("{customGlyphs = string.rep('glyph', 3)}");
    ASSERT_TRUE(luaToTTFConfig(L, 1, &config, ""));
    TTFConfig copy = config;
    config = TTFConfig();
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    ASSERT_NE(copy.customGlyphs, nullptr);
    EXPECT_STREQ(copy.customGlyphs, "glyphglyphglyph");

    write([&] { ttfConfigToLua(L, copy); });
    EXPECT_EQ(eval("t.customGlyphs .. ':' .. t.glyphs .. ':' .. tostring(t.distanceFieldEnabled)"),
              "glyphglyphglyph:1:false");
    write([&] { ttfConfigToLua(L, TTFConfig()); });
    EXPECT_EQ(eval("'[' .. t.customGlyphs .. ']'"), "[]");
    expectRoundTrip<TTFConfig>(ttfConfigToLua, luaToTTFConfig, describe,
                               TTFConfig("a.ttf", 30, GlyphCollection::ASCII, "", true, 3), TTFConfig());
}

TEST_F(RecordTables, ShaderDescriptionsDefaultToZero) {
    expectReads<Uniform>(luaToUniform, describe, Uniform{9, 9, 9, "old"},
                         {{"{location = 3, size = 1, type = 35676, name = 'u_MVPMatrix'}", "3,1,35676,u_MVPMatrix"},
                          {"{}", "0,0,0,"},
                          {"{location = '-1', size = 1.9, type = -1, name = 7}", "-1,1,4294967295,7"},
                          {"{location = true, size = {}, type = 2^40, name = {}}", "0,0,2147483648,"}});
    expectReads<VertexAttrib>(luaToVertexAttrib, describe, VertexAttrib{9, 9, 9, "old"},
                              {{"{index = 2, size = 4, type = 5121, name = 'a_color'}", "2,4,5121,a_color"},
                               {"{index = -1}", "4294967295,0,0,"}});
    expectReads<MeshVertexAttrib>(luaToMeshVertexAttrib, describe, MeshVertexAttrib{9, 9, 9, 9},
        {{"{size = 3, type = 5126, vertexAttrib = 1, attribSizeBytes = 12}", "3,5126,1,12"},
         {"{}", "0,0,0,0"},
         {"{size = 2^40, type = 2^32 + 5, vertexAttrib = -1, attribSizeBytes = 'x'}", "-2147483648,5,-1,0"},
         {"{vertexAttrib = 2^31, attribSizeBytes = 2^32 - 2}", "0,0,-2147483648,-2"}});
    expectReads<Texture2D::TexParams>(luaToTexParams, describe, Texture2D::TexParams{9, 9, 9, 9},
                                      {{"{minFilter = 9729, magFilter = 9728, wrapS = 33071, wrapT = 10497}",
                                        "9729,9728,33071,10497"},
                                       {"{wrapT = -1, minFilter = 'x'}", "0,0,0,4294967295"}});
    expectRefuses<Uniform>(luaToUniform, describe, Uniform{9, 9, 9, "old"});
    expectRefuses<VertexAttrib>(luaToVertexAttrib, describe, VertexAttrib{9, 9, 9, "old"});
    expectRefuses<MeshVertexAttrib>(luaToMeshVertexAttrib, describe, MeshVertexAttrib{9, 9, 9, 9});
    expectRefuses<Texture2D::TexParams>(luaToTexParams, describe, Texture2D::TexParams{9, 9, 9, 9});

    MeshVertexAttrib attrib{9, 9, 9, 9};
    log.clear();
    EXPECT_FALSE(luaToMeshVertexAttrib(L, 5, &attrib, "cc.Test:read"));
    EXPECT_TRUE(log.lines().empty()) << "an index beyond the top is refused silently";
}

TEST_F(RecordTables, WritersBuildWhatTheReadersRead) {
    FontDefinition font = presetFont();
    font._fontName = "Serif";
    font._alignment = TextHAlignment::RIGHT;
    font._vertAlignment = TextVAlignment::BOTTOM;
    font._shadow._shadowOpacity = 0.5f;
    expectRoundTrip<FontDefinition>(fontDefinitionToLua, luaToFontDefinition, describe, font, FontDefinition());
    write([&] { fontDefinitionToLua(L, font); });
    EXPECT_EQ(eval("tostring(t.shadowEnabled) .. tostring(t.strokeEnabled) .. t.fontFillColor.r"), "truetrue255");

    expectRoundTrip<Uniform>(uniformToLua, luaToUniform, describe, Uniform{4, 2, 0x8B50, "u_point"}, Uniform());
    expectRoundTrip<VertexAttrib>(vertexAttribToLua, luaToVertexAttrib, describe, VertexAttrib{1, 2, 5126, "a_pos"},
                                  VertexAttrib());
    expectRoundTrip<MeshVertexAttrib>(meshVertexAttribToLua, luaToMeshVertexAttrib, describe,
                                      MeshVertexAttrib{3, 5126, 2, 12}, MeshVertexAttrib());
    expectRoundTrip<Texture2D::TexParams>(texParamsToLua, luaToTexParams, describe,
                                          Texture2D::TexParams{9729, 9729, 0xFFFFFFFFu, 10497},
                                          Texture2D::TexParams{});
    write([&] { uniformToLua(L, Uniform{1, 1, 0xFFFFFFFFu, "u"}); });
    EXPECT_EQ(eval("t.type"), "4294967295");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RecordTables, VertexNeedsItsThreeParts) {
    expectReads<V3F_C4B_T2F>(luaToV3F_C4B_T2F, describe, presetVertex(),
        {{"{vertices = {x = 1, y = 2, z = 3}, colors = {r = 10, g = 20, b = 30, a = 40}, texCoords = {u = 0.5, v = 1}}",
          "1,2,3|10,20,30,40|0.5,1"},
         {"{vertices = {}, colors = {r = 300}, texCoords = {}}", "0,0,0|44,0,0,255|0,0"}});

    const struct {
        const char* table;
        const char* expected;
    } failures[] = {
        {"{vertices = {x = 1}, colors = {r = 2}}", "1,0,0|2,0,0,255|9,9"},
        {"{vertices = {x = 1}, colors = 5, texCoords = {}}", "1,0,0|9,9,9,9|9,9"},
        {"{colors = {}, texCoords = {}}", "9,9,9|9,9,9,9|9,9"},
    };
    for (const auto& f : failures) {
        pushValue(f.table);
        log.clear();
        V3F_C4B_T2F vertex = presetVertex();
        EXPECT_FALSE(luaToV3F_C4B_T2F(L, 1, &vertex, "cc.Test:read")) << f.table;
        EXPECT_EQ(describe(vertex), f.expected) << f.table;
        EXPECT_TRUE(log.lines().empty()) << f.table;
        EXPECT_EQ(lua_gettop(L), 1);
    }
    expectRefuses<V3F_C4B_T2F>(luaToV3F_C4B_T2F, describe, presetVertex());
}

TEST_F(RecordTables, VertexVectorAppendsUntilAVertexFails) {
    const char* vertex = "{vertices = {x = 1}, colors = {}, texCoords = {}}";
    std::vector<V3F_C4B_T2F> vertices(1, presetVertex());
    pushValue(std::string("{") + vertex + ", 3, " + vertex + "}");
    EXPECT_TRUE(luaToV3F_C4B_T2FVector(L, 1, &vertices, "cc.Test:read"));
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(assertions("V3F_C4B_T2F type is needed"), 1u);

    log.clear();
    pushValue(std::string("{") + vertex + ", {vertices = {}}, " + vertex + "}");
    EXPECT_FALSE(luaToV3F_C4B_T2FVector(L, 1, &vertices, "cc.Test:read"));
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(luaToV3F_C4B_T2FVector(L, 2, &vertices, "cc.Test:read"));
    pushValue("false");
    EXPECT_FALSE(luaToV3F_C4B_T2FVector(L, 1, &vertices, "cc.Test:read"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(vertices.size(), 4u);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

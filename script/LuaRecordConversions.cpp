#include "script/LuaRecordConversions.h"

#include <cstdint>
#include <string>

#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaTableFields.h"

namespace duroz2d {

namespace {

// t[key] as text: strings and numbers give their text, nil gives `absent`,
// anything else the empty text.
std::string textField(lua_State* L, int lo, const char* key, const char* absent) {
    pushField(L, lo, key);
    std::string text;
    if (lua_isnil(L, -1)) {
        text = absent;
    } else if (lua_isstring(L, -1)) {
        luaToStdString(L, lua_gettop(L), &text, "");
    }
    lua_pop(L, 1);
    return text;
}

// t[key] as a 32-bit integer when it is number-like, else `absent`.
int32_t integerField(lua_State* L, int lo, const char* key, int32_t absent) {
    pushField(L, lo, key);
    int32_t value = absent;
    if (lua_isnumber(L, -1)) {
        luaToInt32(L, -1, &value, "");
    }
    lua_pop(L, 1);
    return value;
}

// A nested table read by `reader` when t[key] is one; false otherwise.
template <class Part>
bool readPart(lua_State* L, int lo, const char* key, Part* part, bool (*reader)(lua_State*, int, Part*, const char*)) {
    int top = lua_gettop(L);
    pushField(L, lo, key);
    bool ok = lua_istable(L, -1) && reader(L, lua_gettop(L), part, "");
    lua_settop(L, top);
    return ok;
}

// t[key], when it is there, through an argument reader, which reports a
// value of the wrong kind and then leaves the field as it was.
template <class Part>
void readPresent(lua_State* L, int lo, const char* key, Part* part,
                bool (*reader)(lua_State*, int, Part*, const char*)) {
    withField(L, lo, key, [&] { reader(L, lua_gettop(L), part, ""); });
}

// The 32 bits of an unsigned value read as a signed int, without relying on
// how an out-of-range conversion behaves.
int signedBits(uint32_t bits) {
    return bits <= static_cast<uint32_t>(INT32_MAX) ? static_cast<int>(bits) : -static_cast<int>(~bits) - 1;
}

float floatField(lua_State* L, int lo, const char* key, float absent) {
    return numberField(L, lo, key, absent, luaToNearestFloat);
}

void readShadow(lua_State* L, int lo, FontShadow* shadow) {
    bool present = false;
    withField(L, lo, "shadowEnabled", [&] {
        present = true;
        luaToBool(L, lua_gettop(L), &shadow->_shadowEnabled, "");
    });
    if (shadow->_shadowEnabled) {
        shadow->_shadowOffset = Size(5, 5);
        shadow->_shadowBlur = 1;
        shadow->_shadowOpacity = 1;
    }
    if (present) {
        readPresent(L, lo, "shadowOffset", &shadow->_shadowOffset, luaToSize);
        shadow->_shadowBlur = floatField(L, lo, "shadowBlur", shadow->_shadowBlur);
        shadow->_shadowOpacity = floatField(L, lo, "shadowOpacity", shadow->_shadowOpacity);
    }
}

void readStroke(lua_State* L, int lo, FontStroke* stroke) {
    readPresent(L, lo, "strokeEnabled", &stroke->_strokeEnabled, luaToBool);
    if (!stroke->_strokeEnabled) {
        return;
    }
    stroke->_strokeSize = 1;
    stroke->_strokeColor = Color3B::BLUE;
    readPresent(L, lo, "strokeColor", &stroke->_strokeColor, luaToColor3B);
    stroke->_strokeSize = floatField(L, lo, "strokeSize", stroke->_strokeSize);
}

}  // namespace

bool luaToFontDefinition(lua_State* L, int lo, FontDefinition* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    outValue->_fontSize = 32;
    outValue->_alignment = TextHAlignment::LEFT;
    outValue->_vertAlignment = TextVAlignment::TOP;
    outValue->_shadow._shadowEnabled = false;
    outValue->_stroke._strokeEnabled = false;
    outValue->_fontFillColor = Color3B::WHITE;

    outValue->_fontName = textField(L, lo, "fontName", "Arial");
    outValue->_fontSize = numberField<int32_t>(L, lo, "fontSize", 32, luaToInt32);
    outValue->_alignment = static_cast<TextHAlignment>(numberField<int32_t>(L, lo, "fontAlignmentH", 0, luaToInt32));
    outValue->_vertAlignment =
        static_cast<TextVAlignment>(numberField<int32_t>(L, lo, "fontAlignmentV", 0, luaToInt32));
    readPresent(L, lo, "fontFillColor", &outValue->_fontFillColor, luaToColor3B);
    readPresent(L, lo, "fontDimensions", &outValue->_dimensions, luaToSize);
    readShadow(L, lo, &outValue->_shadow);
    readStroke(L, lo, &outValue->_stroke);
    return true;
}

bool luaToTTFConfig(lua_State* L, int lo, TTFConfig* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    outValue->fontFilePath = textField(L, lo, "fontFilePath", "");
    outValue->fontSize = static_cast<float>(integerField(L, lo, "fontSize", 0));
    outValue->glyphs = static_cast<GlyphCollection>(integerField(L, lo, "glyphs", 1));
    outValue->setCustomGlyphs(textField(L, lo, "customGlyphs", "").c_str());
    pushField(L, lo, "distanceFieldEnabled");
    outValue->distanceFieldEnabled = lua_isboolean(L, -1) && lua_toboolean(L, -1);
    lua_pop(L, 1);
    outValue->outlineSize = integerField(L, lo, "outlineSize", 0);
    return true;
}

bool luaToUniform(lua_State* L, int lo, Uniform* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    outValue->location = integerField(L, lo, "location", 0);
    outValue->size = integerField(L, lo, "size", 0);
    outValue->type = static_cast<GLenum>(integerField(L, lo, "type", 0));
    outValue->name = textField(L, lo, "name", "");
    return true;
}

bool luaToVertexAttrib(lua_State* L, int lo, VertexAttrib* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    outValue->index = static_cast<GLuint>(integerField(L, lo, "index", 0));
    outValue->size = integerField(L, lo, "size", 0);
    outValue->type = static_cast<GLenum>(integerField(L, lo, "type", 0));
    outValue->name = textField(L, lo, "name", "");
    return true;
}

bool luaToMeshVertexAttrib(lua_State* L, int lo, MeshVertexAttrib* outValue, const char* funcName) {
    if (!L || lo > lua_gettop(L) || !openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    outValue->size = numberField<int32_t>(L, lo, "size", 0, luaToInt32);
    outValue->type = numberField<uint32_t>(L, lo, "type", 0, luaToUint32);
    outValue->vertexAttrib = signedBits(numberField<uint32_t>(L, lo, "vertexAttrib", 0, luaToUint32));
    outValue->attribSizeBytes = signedBits(numberField<uint32_t>(L, lo, "attribSizeBytes", 0, luaToUint32));
    return true;
}

bool luaToTexParams(lua_State* L, int lo, Texture2D::TexParams* outValue, const char* funcName) {
    if (!openTableArgument(L, lo, outValue, funcName)) {
        return false;
    }
    outValue->minFilter = numberField<uint32_t>(L, lo, "minFilter", 0, luaToUint32);
    outValue->magFilter = numberField<uint32_t>(L, lo, "magFilter", 0, luaToUint32);
    outValue->wrapS = numberField<uint32_t>(L, lo, "wrapS", 0, luaToUint32);
    outValue->wrapT = numberField<uint32_t>(L, lo, "wrapT", 0, luaToUint32);
    return true;
}

bool luaToV3F_C4B_T2F(lua_State* L, int lo, V3F_C4B_T2F* outValue, const char* funcName) {
    return openTableArgument(L, lo, outValue, funcName) &&
           readPart(L, lo, "vertices", &outValue->vertices, luaToVec3) &&
           readPart(L, lo, "colors", &outValue->colors, luaToColor4B) &&
           readPart(L, lo, "texCoords", &outValue->texCoords, luaToTex2F);
}

bool luaToV3F_C4B_T2FVector(lua_State* L, int lo, std::vector<V3F_C4B_T2F>* outValue, const char* funcName) {
    return luaToElementVector(L, lo, outValue, funcName, isTable, luaToV3F_C4B_T2F, "V3F_C4B_T2F type is needed");
}

void fontDefinitionToLua(lua_State* L, const FontDefinition& def) {
    if (!L) {
        return;
    }
    lua_createtable(L, 0, 0);
    setStringField(L, "fontName", def._fontName.c_str());
    setNumberField(L, "fontSize", def._fontSize);
    setNumberField(L, "fontAlignmentH", static_cast<int>(def._alignment));
    setNumberField(L, "fontAlignmentV", static_cast<int>(def._vertAlignment));
    setPushedField(L, "fontFillColor", [&] { color3BToLua(L, def._fontFillColor); });
    setPushedField(L, "fontDimensions", [&] { sizeToLua(L, def._dimensions); });
    setBooleanField(L, "shadowEnabled", def._shadow._shadowEnabled);
    setPushedField(L, "shadowOffset", [&] { sizeToLua(L, def._shadow._shadowOffset); });
    setNumberField(L, "shadowBlur", def._shadow._shadowBlur);
    setNumberField(L, "shadowOpacity", def._shadow._shadowOpacity);
    setBooleanField(L, "strokeEnabled", def._stroke._strokeEnabled);
    setPushedField(L, "strokeColor", [&] { color3BToLua(L, def._stroke._strokeColor); });
    setNumberField(L, "strokeSize", def._stroke._strokeSize);
}

void ttfConfigToLua(lua_State* L, const TTFConfig& config) {
    if (!L) {
        return;
    }
    lua_createtable(L, 0, 0);
    setStringField(L, "fontFilePath", config.fontFilePath.c_str());
    setNumberField(L, "fontSize", config.fontSize);
    setNumberField(L, "glyphs", static_cast<int>(config.glyphs));
    setStringField(L, "customGlyphs", config.customGlyphs ? config.customGlyphs : "");
    setBooleanField(L, "distanceFieldEnabled", config.distanceFieldEnabled);
    setNumberField(L, "outlineSize", config.outlineSize);
}

void uniformToLua(lua_State* L, const Uniform& uniform) {
    if (!L) {
        return;
    }
    pushNumberTable(L, {{"location", uniform.location}, {"size", uniform.size}, {"type", uniform.type}});
    setStringField(L, "name", uniform.name.c_str());
}

void vertexAttribToLua(lua_State* L, const VertexAttrib& attrib) {
    if (!L) {
        return;
    }
    pushNumberTable(L, {{"index", attrib.index}, {"size", attrib.size}, {"type", attrib.type}});
    setStringField(L, "name", attrib.name.c_str());
}

void meshVertexAttribToLua(lua_State* L, const MeshVertexAttrib& attrib) {
    pushNumberTable(L, {{"size", attrib.size},
                        {"type", attrib.type},
                        {"vertexAttrib", attrib.vertexAttrib},
                        {"attribSizeBytes", attrib.attribSizeBytes}});
}

void texParamsToLua(lua_State* L, const Texture2D::TexParams& params) {
    pushNumberTable(L, {{"minFilter", params.minFilter},
                        {"magFilter", params.magFilter},
                        {"wrapS", params.wrapS},
                        {"wrapT", params.wrapT}});
}

}  // namespace duroz2d

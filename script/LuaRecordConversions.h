#pragma once
#include <vector>

#include <tolua++.h>

#include "engine/2d/TTFConfig.h"
#include "engine/3d/MeshVertexAttrib.h"
#include "engine/base/FontDefinition.h"
#include "engine/base/Types.h"
#include "engine/platform/GLProgramTypes.h"
#include "engine/renderer/Texture2D.h"

// The engine's larger records as Lua tables with named keys. Readers have
// the argument-reader shape (LuaBasicConversions.h) and need the table's
// absolute stack index; each record has its own defaults for missing keys.
// Writers push one new table with the keys their reader reads; a null
// state pushes nothing.

namespace duroz2d {

// Presets size 32, left/top alignment, white fill, no shadow and no stroke;
// a missing "fontName" is "Arial". The dimensions and the shadow and stroke
// details keep the caller's values unless given. A true "shadowEnabled"
// brings offset (5, 5), blur 1 and opacity 1, a true "strokeEnabled" a blue
// stroke of size 1; the detail keys are read only when their "...Enabled"
// key is there (the stroke's only when it is true). Nested values of the
// wrong kind are reported and leave their field; the read still succeeds.
bool luaToFontDefinition(lua_State* L, int lo, FontDefinition* outValue, const char* funcName = "");
// Writes every field: a missing key gives "", 0, glyph collection 1
// (NEHE), no custom glyphs, no distance field, outline 0. The custom
// glyphs are copied into the configuration.
bool luaToTTFConfig(lua_State* L, int lo, TTFConfig* outValue, const char* funcName = "");
// Every field written: numbers default to 0, the name to "".
bool luaToUniform(lua_State* L, int lo, Uniform* outValue, const char* funcName = "");
bool luaToVertexAttrib(lua_State* L, int lo, VertexAttrib* outValue, const char* funcName = "");
bool luaToMeshVertexAttrib(lua_State* L, int lo, MeshVertexAttrib* outValue, const char* funcName = "");
// Missing keys give 0.
bool luaToTexParams(lua_State* L, int lo, Texture2D::TexParams* outValue, const char* funcName = "");
// "vertices", "colors" and "texCoords" must all be tables, else false with
// no report (the parts before the missing one already stored).
bool luaToV3F_C4B_T2F(lua_State* L, int lo, V3F_C4B_T2F* outValue, const char* funcName = "");
// Appends; an element that is not a table is asserted and skipped
// ("V3F_C4B_T2F type is needed"), and after the first vertex that fails to
// read nothing more is added.
bool luaToV3F_C4B_T2FVector(lua_State* L, int lo, std::vector<V3F_C4B_T2F>* outValue,
                            const char* funcName = "");

void fontDefinitionToLua(lua_State* L, const FontDefinition& def);
void ttfConfigToLua(lua_State* L, const TTFConfig& config);
void uniformToLua(lua_State* L, const Uniform& uniform);
void vertexAttribToLua(lua_State* L, const VertexAttrib& attrib);
void meshVertexAttribToLua(lua_State* L, const MeshVertexAttrib& attrib);
void texParamsToLua(lua_State* L, const Texture2D::TexParams& params);

}  // namespace duroz2d

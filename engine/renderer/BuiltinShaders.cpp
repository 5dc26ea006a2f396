#include "engine/renderer/BuiltinShaders.h"

#include "engine/renderer/GLProgram.h"

namespace duroz2d {

namespace {

// ---- Vertex shaders ----

// Vertices in node space, moved by the model-view-projection matrix; or,
// compiled with kProjectionOnly, vertices the renderer has already moved
// into world space (batched quads and triangles), which only the
// projection is left for.
const char* const kProjectionOnly = "POSITION_MATRIX CC_PMatrix";

const char* const kPositionTextureColorVert = R"(
#ifndef POSITION_MATRIX
#define POSITION_MATRIX CC_MVPMatrix
#endif
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = POSITION_MATRIX * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionColorVert = R"(
#ifndef POSITION_MATRIX
#define POSITION_MATRIX CC_MVPMatrix
#endif
attribute vec4 a_position;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = POSITION_MATRIX * a_position;
    v_fragmentColor = a_color;
}
)";

// Points whose size rides in the first texture coordinate.
const char* const kPositionColorTexAsPointsizeVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = a_texCoord.x;
    v_fragmentColor = a_color;
}
)";

const char* const kPositionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// One colour and point size for every vertex, from uniforms.
const char* const kPositionUColorVert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// The draw node's antialiased shapes: the texture coordinate is the
// position across the edge, 1 at its outer side.
const char* const kPositionLengthTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texCoord;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

// ---- Fragment shaders ----

const char* const kPositionTextureColorFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

const char* const kPositionTextureColorAlphaTestFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float CC_alpha_value;
void main() {
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value) {
        discard;
    }
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* const kPositionColorFrag = R"(
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

const char* const kPositionTextureFrag = R"(
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

const char* const kPositionTextureUColorFrag = R"(
uniform vec4 u_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// Textures of alpha alone (A8): the colour comes from the vertices.
const char* const kPositionTextureA8ColorFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

const char* const kPositionLengthTextureColorFrag = R"(
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
    float edge = 1.0 - length(v_texcoord);
    float width = max(length(fwidth(v_texcoord)), 0.0001);
    gl_FragColor = v_color * smoothstep(0.0, width, edge);
}
)";

const char* const kGrayScaleFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float gray = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_fragmentColor * vec4(gray, gray, gray, c.a);
}
)";

// Colour and alpha in two textures of one layout: the alpha is the second
// texture's first channel.
const char* const kETC1ASPositionTextureColorFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 c = vec4(texture2D(CC_Texture0, v_texCoord).rgb, texture2D(CC_Texture1, v_texCoord).r);
    gl_FragColor = v_fragmentColor * vec4(c.rgb * c.a, c.a);
}
)";

// Label glyphs: coverage in the texture's alpha, the text colour from
// u_textColor.
const char* const kLabelNormalFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
void main() {
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

// Outlined glyphs: the glyph's coverage in alpha, the outline's in red.
const char* const kLabelOutlineFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
void main() {
    vec4 texel = texture2D(CC_Texture0, v_texCoord);
    float fontAlpha = texel.a;
    float outlineAlpha = texel.r;
    vec3 rgb = mix(u_effectColor.rgb, u_textColor.rgb, fontAlpha);
    float alpha = max(fontAlpha * u_textColor.a, outlineAlpha * u_effectColor.a);
    gl_FragColor = v_fragmentColor * vec4(rgb, alpha);
}
)";

// Distance fields: the edge lies at 0.5, smoothed over one pixel.
const char* const kLabelDistanceFieldNormalFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_textColor;
void main() {
    float dist = texture2D(CC_Texture0, v_texCoord).a;
    float width = fwidth(dist);
    float alpha = smoothstep(0.5 - width, 0.5 + width, dist);
    gl_FragColor = v_fragmentColor * vec4(u_textColor.rgb, u_textColor.a * alpha);
}
)";

const char* const kLabelDistanceFieldGlowFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_effectColor;
uniform vec4 u_textColor;
void main() {
    float dist = texture2D(CC_Texture0, v_texCoord).a;
    float width = fwidth(dist);
    float alpha = smoothstep(0.5 - width, 0.5 + width, dist);
    float glow = smoothstep(0.1, 0.5, dist) * u_effectColor.a;
    vec4 text = vec4(u_textColor.rgb, u_textColor.a * alpha);
    vec4 halo = vec4(u_effectColor.rgb, glow);
    gl_FragColor = v_fragmentColor * mix(halo, text, alpha);
}
)";

}  // namespace

const std::vector<BuiltinShader>& builtinShaders() {
    static const std::vector<BuiltinShader> shaders = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, kPositionTextureColorVert, kPositionTextureColorFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, kPositionTextureColorVert, kPositionTextureColorFrag, kProjectionOnly},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, kPositionTextureColorVert, kPositionTextureColorAlphaTestFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV, kPositionTextureColorVert, kPositionTextureColorAlphaTestFrag, kProjectionOnly},
        {GLProgram::SHADER_NAME_POSITION_COLOR, kPositionColorVert, kPositionColorFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE, kPositionColorTexAsPointsizeVert, kPositionColorFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, kPositionColorVert, kPositionColorFrag, kProjectionOnly},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE, kPositionTextureVert, kPositionTextureFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, kPositionTextureVert, kPositionTextureUColorFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, kPositionTextureColorVert, kPositionTextureA8ColorFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_U_COLOR, kPositionUColorVert, kPositionColorFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR, kPositionLengthTextureColorVert, kPositionLengthTextureColorFrag, ""},
        {GLProgram::SHADER_NAME_POSITION_GRAYSCALE, kPositionTextureColorVert, kGrayScaleFrag, kProjectionOnly},
        {GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR, kPositionTextureColorVert, kETC1ASPositionTextureColorFrag, ""},
        {GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP, kPositionTextureColorVert, kETC1ASPositionTextureColorFrag, kProjectionOnly},
        {GLProgram::SHADER_NAME_LABEL_NORMAL, kPositionTextureColorVert, kLabelNormalFrag, ""},
        {GLProgram::SHADER_NAME_LABEL_OUTLINE, kPositionTextureColorVert, kLabelOutlineFrag, ""},
        {GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL, kPositionTextureColorVert, kLabelDistanceFieldNormalFrag, ""},
        {GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW, kPositionTextureColorVert, kLabelDistanceFieldGlowFrag, ""},
    };
    return shaders;
}

}  // namespace duroz2d

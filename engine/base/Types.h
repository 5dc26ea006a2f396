#pragma once
#include <cstddef>

#include "engine/base/GLTypes.h"
#include "engine/math/MathBase.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

struct Color4B;
struct Color4F;

// The named colours, as Color3B::WHITE, Color4B::WHITE and Color4F::WHITE
// (opaque in the four-channel forms).
template <typename Color>
struct NamedColors {
    static const Color WHITE;
    static const Color YELLOW;
    static const Color BLUE;
    static const Color GREEN;
    static const Color RED;
    static const Color MAGENTA;
    static const Color BLACK;
    static const Color ORANGE;
    static const Color GRAY;
};

// Colour channels as bytes, 0 to 255. The conversions between the byte and
// float forms map 255 to 1.0; float to byte clamps to [0, 1] and rounds, so a
// byte survives the trip through float.
struct Color3B : NamedColors<Color3B> {
    GLubyte r;
    GLubyte g;
    GLubyte b;

    constexpr Color3B() : r(0), g(0), b(0) {}
    constexpr Color3B(GLubyte red, GLubyte green, GLubyte blue) : r(red), g(green), b(blue) {}
    explicit Color3B(const Color4B& color);
    explicit Color3B(const Color4F& color);

    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B : NamedColors<Color4B> {
    GLubyte r;
    GLubyte g;
    GLubyte b;
    GLubyte a;

    constexpr Color4B() : r(0), g(0), b(0), a(0) {}
    constexpr Color4B(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color4B(const Color3B& color, GLubyte alpha = 255)
        : r(color.r), g(color.g), b(color.b), a(alpha) {}
    explicit Color4B(const Color4F& color);

    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Colour channels as floats; 0 to 1 is the visible range, values outside it are kept.
struct Color4F : NamedColors<Color4F> {
    GLfloat r;
    GLfloat g;
    GLfloat b;
    GLfloat a;

    constexpr Color4F() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr Color4F(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color4F(const Color3B& color, GLfloat alpha = 1.0f)
        : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(alpha) {}
    constexpr explicit Color4F(const Color4B& color)
        : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f) {}

    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }
};

inline GLubyte colorByteFromFloat(GLfloat value) {
    return static_cast<GLubyte>(clampf(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}
inline Color3B::Color3B(const Color4F& color)
    : r(colorByteFromFloat(color.r)), g(colorByteFromFloat(color.g)), b(colorByteFromFloat(color.b)) {}
inline Color4B::Color4B(const Color4F& color)
    : r(colorByteFromFloat(color.r)), g(colorByteFromFloat(color.g)), b(colorByteFromFloat(color.b)),
      a(colorByteFromFloat(color.a)) {}

// One list for the three forms: the byte values below, converted, so that
// converting a constant gives the same constant in the other form.
template <typename Color>
inline constexpr Color NamedColors<Color>::WHITE{Color3B(255, 255, 255)};
template <typename Color>
inline constexpr Color NamedColors<Color>::YELLOW{Color3B(255, 255, 0)};
template <typename Color>
inline constexpr Color NamedColors<Color>::BLUE{Color3B(0, 0, 255)};
template <typename Color>
inline constexpr Color NamedColors<Color>::GREEN{Color3B(0, 255, 0)};
template <typename Color>
inline constexpr Color NamedColors<Color>::RED{Color3B(255, 0, 0)};
template <typename Color>
inline constexpr Color NamedColors<Color>::MAGENTA{Color3B(255, 0, 255)};
template <typename Color>
inline constexpr Color NamedColors<Color>::BLACK{Color3B(0, 0, 0)};
template <typename Color>
inline constexpr Color NamedColors<Color>::ORANGE{Color3B(255, 127, 0)};
template <typename Color>
inline constexpr Color NamedColors<Color>::GRAY{Color3B(166, 166, 166)};

// A texture coordinate.
struct Tex2F {
    GLfloat u;
    GLfloat v;

    constexpr Tex2F() : u(0.0f), v(0.0f) {}
    constexpr Tex2F(GLfloat uu, GLfloat vv) : u(uu), v(vv) {}

    bool operator==(const Tex2F& o) const { return u == o.u && v == o.v; }
    bool operator!=(const Tex2F& o) const { return !(*this == o); }
};

// Vertex records handed to GL as they lie in memory: no padding between fields.
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4B_T2F_Triangle {
    V2F_C4B_T2F a;
    V2F_C4B_T2F b;
    V2F_C4B_T2F c;
};

// A sprite's quad, corner by corner in the order the index buffer expects.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

static_assert(sizeof(Color3B) == 3 && sizeof(Color4B) == 4 && sizeof(Color4F) == 16,
              "colours are their channels alone: GL reads them in vertex arrays");
static_assert(sizeof(V2F_C4B_T2F) == 20, "V2F_C4B_T2F is sent to GL unpadded");
static_assert(sizeof(V3F_C4B_T2F) == 24, "V3F_C4B_T2F is sent to GL unpadded");
static_assert(offsetof(V3F_C4B_T2F, colors) == 12 && offsetof(V3F_C4B_T2F, texCoords) == 16,
              "attribute offsets of V3F_C4B_T2F");
static_assert(sizeof(V3F_C4B_T2F_Quad) == 4 * sizeof(V3F_C4B_T2F), "quads are packed vertex runs");

// The source and destination factors of GL blending.
struct BlendFunc {
    GLenum src;
    GLenum dst;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // An order for sorted containers, as render commands are batched by blend state.
    bool operator<(const BlendFunc& o) const { return src < o.src || (src == o.src && dst < o.dst); }

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};

// One accelerometer reading; the timestamp is in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Scripts pass these as their integer values.
enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

}  // namespace duroz2d

#pragma once
#include <string>

#include "engine/base/Types.h"
#include "engine/math/Geometry.h"

namespace duroz2d {

// The drop shadow under text rendered into a texture.
struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0.0f;
    float _shadowOpacity = 0.0f;
};

// The outline around text rendered into a texture.
struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B::BLACK;
    GLubyte _strokeAlpha = 255;
    float _strokeSize = 0.0f;
};

// How a text texture is drawn: face, size, alignment in its box, colour,
// shadow and outline. A zero dimension lets the texture take the text's size.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    TextVAlignment _vertAlignment = TextVAlignment::TOP;
    Size _dimensions = Size::ZERO;
    Color3B _fontFillColor = Color3B::WHITE;
    FontShadow _shadow;
    FontStroke _stroke;
    GLubyte _fontAlpha = 255;
    bool _enableWrap = true;
    // What text beyond the dimensions does: 0 none, 1 clamp, 2 shrink, 3 resize height.
    int _overflow = 0;
};

}  // namespace duroz2d

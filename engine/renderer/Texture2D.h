#pragma once
#include "engine/base/GLTypes.h"
#include "engine/base/Ref.h"

namespace duroz2d {

// A GL texture. For now it holds only its sampling parameters.
class Texture2D : public Ref {
public:
    // Minification and magnification filters and the wrap modes, as the
    // GL enums themselves.
    struct _TexParams {
        GLuint minFilter;
        GLuint magFilter;
        GLuint wrapS;
        GLuint wrapT;
    };
    using TexParams = _TexParams;

    Texture2D() = default;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::Texture2D);

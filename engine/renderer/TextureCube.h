#pragma once
#include <string>
#include <vector>

#include "engine/renderer/Texture2D.h"

namespace duroz2d {

// A cube map of six square images of one size, read through Image: the
// faces +x, -x, +y, -y, +z, -z in that order. Its GL name (0 without a GL
// context) names a cube texture; the files are kept, so the faces can be
// read again into a new context.
class TextureCube : public Texture2D {
public:
    // Null (logged) when a face cannot be read, is not square, differs in
    // size from the first, or has a layout other than RGB888 or RGBA8888.
    static TextureCube* create(const std::string& positive_x, const std::string& negative_x,
                               const std::string& positive_y, const std::string& negative_y,
                               const std::string& positive_z, const std::string& negative_z);

    TextureCube() = default;
    ~TextureCube() override = default;

    bool init(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
              const std::string& negative_y, const std::string& positive_z, const std::string& negative_z);
    // Reads the six faces again and uploads them into a new cube texture.
    bool reloadTexture();
    // Filters and wraps of the cube texture.
    void setTexParameters(const TexParams& params);
    const std::vector<std::string>& getFaceFiles() const { return _imgPath; }

private:
    std::vector<std::string> _imgPath;
};
DUROZ_REF_AT_OFFSET_ZERO(TextureCube);

}  // namespace duroz2d

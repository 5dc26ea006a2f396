#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/2d/LabelLayout.h"
#include "engine/base/Types.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class FontAtlas;
class Renderer;

// What a label draws: its letters as quads, one quad command for each page
// of its atlas, so that a page's letters share a draw call with each other
// and with every other label of the same page and blend function.
class LabelPages {
public:
    // How a page's texture holds the letters.
    enum class Coverage {
        ALPHA,  // the coverage alone (glyphs rendered from a font)
        COLOR,  // the letters' own colours (bitmap fonts, character maps)
    };

    // Rebuilds the quads from the letters and queues their commands. The
    // colour is applied to every letter (premultiplied for premultiplied
    // page textures).
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags, float globalZOrder,
              const std::vector<LabelLetterQuad>& letters, FontAtlas* atlas, Coverage coverage,
              const Color4B& color, const BlendFunc& blendFunc);

    // The quads of a page as last drawn.
    const std::vector<V3F_C4B_T2F_Quad>& quadsOfPage(size_t page) const;

private:
    // Sends the coverage of the atlas's pages whose revision moved on since
    // this label last drew into their textures.
    void uploadPages(FontAtlas* atlas);

    std::vector<std::vector<V3F_C4B_T2F_Quad>> _quads;
    const FontAtlas* _uploadedAtlas = nullptr;
    std::vector<unsigned int> _uploadedRevisions;
    std::vector<std::unique_ptr<QuadCommand>> _commands;
};

}  // namespace duroz2d

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/2d/LabelLayout.h"
#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class FontAtlas;
class Renderer;
class Texture2D;

// What a label draws in one frame: copies of its letters (a shadow, a glow,
// the text itself) and solid bars (underlines, strikethroughs), in the
// order they were added. Each copy of the letters makes a batch for each
// page of the atlas it uses, each set of bars a batch of its own, and each
// batch one quad command, so that batches of one page, program and blend
// function share a draw call with each other and with other labels.
class LabelPages {
public:
    // How the letters of a copy take their colour from a page.
    enum class Coverage {
        ALPHA,  // the page's alpha alone, in the copy's colour (glyphs, silhouettes)
        COLOR,  // the letters' own colours, tinted by the copy's (bitmap fonts, character maps)
    };

    // One copy of the letters or of bars.
    struct Pass {
        Coverage coverage = Coverage::ALPHA;
        Color4B color = Color4B::WHITE;  // not premultiplied
        BlendFunc blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        Vec2 offset;        // moves every quad, in label points
        float slant = 0.0f;  // moves each point right by slant x its height above the letter's baseline
    };

    // A run of quads drawn with one program, texture and blend function.
    struct Batch {
        const char* program = nullptr;
        Texture2D* texture = nullptr;  // null for bars
        BlendFunc blendFunc = BlendFunc::DISABLE;
        std::vector<V3F_C4B_T2F_Quad> quads;
    };

    // Starts a frame: forgets the batches of the frame before.
    void begin();
    // A copy of the letters, whose pages are the atlas's. The first copy
    // from an atlas in a frame sends its pages whose coverage changed to
    // their textures. Letters of pages that do not exist are left out.
    void addLetters(FontAtlas* atlas, const std::vector<LabelLetterQuad>& letters, const Pass& pass);
    // Solid rectangles in label points, in the pass's colour (its coverage
    // and slant do not apply).
    void addBars(const std::vector<Rect>& bars, const Pass& pass);
    // Queues a command for every batch added since begin, in order.
    void queue(Renderer* renderer, const Mat4& transform, uint32_t flags, float globalZOrder);

    // The batches of the frame as last drawn (or being drawn).
    size_t getBatchCount() const { return _batchCount; }
    const Batch& getBatch(size_t index) const { return _batches.at(index); }

private:
    Batch& newBatch(const char* program, Texture2D* texture, const BlendFunc& blendFunc);
    // Sends the coverage of the atlas's pages whose revision moved on since
    // this label last drew into their textures, once a frame.
    void uploadPages(FontAtlas* atlas);

    // The page revisions an atlas's textures hold, as this label uploaded
    // them. An atlas is known by its serial, and forgotten after a frame
    // that did not draw from it.
    struct Uploaded {
        uint64_t serial = 0;
        std::vector<unsigned int> revisions;
        bool thisFrame = false;
    };

    std::vector<Batch> _batches;  // the first _batchCount are this frame's
    size_t _batchCount = 0;
    std::vector<Uploaded> _uploaded;
    std::vector<std::unique_ptr<QuadCommand>> _commands;
};

}  // namespace duroz2d

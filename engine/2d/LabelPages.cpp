#include "engine/2d/LabelPages.h"

#include <algorithm>
#include <cstdint>

#include <GL/glew.h>

#include "engine/2d/FontAtlas.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {

// A letter's quad: its rectangle in the label, moved and slanted by the
// pass, and its rectangle of the page in pixels, rows counted from the
// page's top.
V3F_C4B_T2F_Quad letterQuad(const LabelLetterQuad& letter, const Texture2D& page, const Color4B& color,
                            const LabelPages::Pass& pass) {
    const float pageWidth = page.getPixelsWide() > 0 ? static_cast<float>(page.getPixelsWide()) : 1.0f;
    const float pageHeight = page.getPixelsHigh() > 0 ? static_cast<float>(page.getPixelsHigh()) : 1.0f;
    const Rect& rect = letter.textureRect;
    const float left = rect.origin.x / pageWidth;
    const float right = (rect.origin.x + rect.size.width) / pageWidth;
    const float top = rect.origin.y / pageHeight;
    const float bottom = (rect.origin.y + rect.size.height) / pageHeight;
    const float x1 = letter.position.x + pass.offset.x;
    const float y1 = letter.position.y + pass.offset.y;
    const float x2 = x1 + letter.size.width;
    const float y2 = y1 + letter.size.height;
    const float slantBottom = pass.slant * (letter.position.y - letter.baseline);
    const float slantTop = slantBottom + pass.slant * letter.size.height;
    V3F_C4B_T2F_Quad quad;
    quad.bl = {Vec3(x1 + slantBottom, y1, 0), color, Tex2F(left, bottom)};
    quad.br = {Vec3(x2 + slantBottom, y1, 0), color, Tex2F(right, bottom)};
    quad.tl = {Vec3(x1 + slantTop, y2, 0), color, Tex2F(left, top)};
    quad.tr = {Vec3(x2 + slantTop, y2, 0), color, Tex2F(right, top)};
    return quad;
}

V3F_C4B_T2F_Quad barQuad(const Rect& bar, const LabelPages::Pass& pass) {
    const float x1 = bar.origin.x + pass.offset.x;
    const float y1 = bar.origin.y + pass.offset.y;
    const float x2 = x1 + bar.size.width;
    const float y2 = y1 + bar.size.height;
    V3F_C4B_T2F_Quad quad;
    quad.bl = {Vec3(x1, y1, 0), pass.color, Tex2F(0, 0)};
    quad.br = {Vec3(x2, y1, 0), pass.color, Tex2F(0, 0)};
    quad.tl = {Vec3(x1, y2, 0), pass.color, Tex2F(0, 0)};
    quad.tr = {Vec3(x2, y2, 0), pass.color, Tex2F(0, 0)};
    return quad;
}

Color4B premultiplied(const Color4B& color) {
    return Color4B(static_cast<GLubyte>(color.r * color.a / 255), static_cast<GLubyte>(color.g * color.a / 255),
                   static_cast<GLubyte>(color.b * color.a / 255), color.a);
}

}  // namespace

void LabelPages::begin() {
    _batchCount = 0;
    _uploaded.erase(std::remove_if(_uploaded.begin(), _uploaded.end(),
                                   [](const Uploaded& atlas) { return !atlas.thisFrame; }),
                    _uploaded.end());
    for (Uploaded& atlas : _uploaded) {
        atlas.thisFrame = false;
    }
}

LabelPages::Batch& LabelPages::newBatch(const char* program, Texture2D* texture, const BlendFunc& blendFunc) {
    if (_batchCount == _batches.size()) {
        _batches.emplace_back();
    }
    Batch& batch = _batches[_batchCount++];
    batch.program = program;
    batch.texture = texture;
    batch.blendFunc = blendFunc;
    batch.quads.clear();
    return batch;
}

void LabelPages::addLetters(FontAtlas* atlas, const std::vector<LabelLetterQuad>& letters, const Pass& pass) {
    if (!atlas) {
        return;
    }
    uploadPages(atlas);
    // The A8 program reads a page's alpha alone, whatever else the page holds.
    const char* program = pass.coverage == Coverage::ALPHA ? GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR
                                                           : GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    const auto pages = static_cast<size_t>(std::max(atlas->getPageCount(), 0));
    std::vector<size_t> batchOfPage(pages, SIZE_MAX);
    for (const LabelLetterQuad& letter : letters) {
        Texture2D* page = atlas->getTexture(letter.page);
        if (!page || letter.size.width <= 0 || letter.size.height <= 0) {
            continue;
        }
        size_t& index = batchOfPage[static_cast<size_t>(letter.page)];
        if (index == SIZE_MAX) {
            newBatch(program, page, pass.blendFunc);
            index = _batchCount - 1;
        }
        const bool premultiply = pass.coverage == Coverage::COLOR && page->hasPremultipliedAlpha();
        _batches[index].quads.push_back(letterQuad(letter, *page, premultiply ? premultiplied(pass.color) : pass.color,
                                                   pass));
    }
}

void LabelPages::addBars(const std::vector<Rect>& bars, const Pass& pass) {
    if (bars.empty()) {
        return;
    }
    Batch& batch = newBatch(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, nullptr, pass.blendFunc);
    for (const Rect& bar : bars) {
        batch.quads.push_back(barQuad(bar, pass));
    }
}

void LabelPages::queue(Renderer* renderer, const Mat4& transform, uint32_t flags, float globalZOrder) {
    if (!renderer) {
        return;
    }
    while (_commands.size() < _batchCount) {
        _commands.push_back(std::make_unique<QuadCommand>());
    }
    for (size_t index = 0; index < _batchCount; ++index) {
        Batch& batch = _batches[index];
        if (batch.quads.empty()) {
            continue;
        }
        GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(batch.program);
        _commands[index]->init(globalZOrder, batch.texture, state, batch.blendFunc, batch.quads.data(),
                               static_cast<ptrdiff_t>(batch.quads.size()), transform, flags);
        renderer->addCommand(_commands[index].get());
    }
}

void LabelPages::uploadPages(FontAtlas* atlas) {
    auto known = std::find_if(_uploaded.begin(), _uploaded.end(),
                              [atlas](const Uploaded& uploaded) { return uploaded.serial == atlas->getSerial(); });
    if (known == _uploaded.end()) {
        // A page's texture starts blank, as revision 0 of its coverage.
        known = _uploaded.insert(_uploaded.end(), Uploaded{atlas->getSerial(), {}, false});
    }
    if (known->thisFrame) {
        return;
    }
    known->thisFrame = true;
    std::vector<unsigned int>& uploadedRevisions = known->revisions;
    const int pages = atlas->getPageCount();
    uploadedRevisions.resize(static_cast<size_t>(std::max(pages, 0)), 0);
    for (int page = 0; page < pages; ++page) {
        const unsigned int revision = atlas->getPageRevision(page);
        const std::vector<unsigned char>& coverage = atlas->getPageBitmap(page);
        Texture2D* texture = atlas->getTexture(page);
        const size_t side = static_cast<size_t>(atlas->getPageWidth()) * static_cast<size_t>(atlas->getPageHeight());
        if (revision == uploadedRevisions[static_cast<size_t>(page)] || !texture || coverage.size() < side) {
            continue;
        }
        GL::bindTexture2D(texture->getName());
        GL::pixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GL::texImage2D(atlas->getPageWidth(), atlas->getPageHeight(), GL_ALPHA, GL_UNSIGNED_BYTE, coverage.data());
        uploadedRevisions[static_cast<size_t>(page)] = revision;
    }
}

}  // namespace duroz2d

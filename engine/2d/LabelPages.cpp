#include "engine/2d/LabelPages.h"

#include <algorithm>

#include <GL/glew.h>

#include "engine/2d/FontAtlas.h"
#include "engine/renderer/OpenGL.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {

// A letter's quad: its rectangle in the label and its rectangle of the
// page in pixels, rows counted from the page's top.
V3F_C4B_T2F_Quad letterQuad(const LabelLetterQuad& letter, const Texture2D& page, const Color4B& color) {
    const float pageWidth = page.getPixelsWide() > 0 ? static_cast<float>(page.getPixelsWide()) : 1.0f;
    const float pageHeight = page.getPixelsHigh() > 0 ? static_cast<float>(page.getPixelsHigh()) : 1.0f;
    const Rect& rect = letter.textureRect;
    const float left = rect.origin.x / pageWidth;
    const float right = (rect.origin.x + rect.size.width) / pageWidth;
    const float top = rect.origin.y / pageHeight;
    const float bottom = (rect.origin.y + rect.size.height) / pageHeight;
    const float x1 = letter.position.x;
    const float y1 = letter.position.y;
    const float x2 = x1 + letter.size.width;
    const float y2 = y1 + letter.size.height;
    V3F_C4B_T2F_Quad quad;
    quad.bl = {Vec3(x1, y1, 0), color, Tex2F(left, bottom)};
    quad.br = {Vec3(x2, y1, 0), color, Tex2F(right, bottom)};
    quad.tl = {Vec3(x1, y2, 0), color, Tex2F(left, top)};
    quad.tr = {Vec3(x2, y2, 0), color, Tex2F(right, top)};
    return quad;
}

Color4B premultiplied(const Color4B& color) {
    return Color4B(static_cast<GLubyte>(color.r * color.a / 255), static_cast<GLubyte>(color.g * color.a / 255),
                   static_cast<GLubyte>(color.b * color.a / 255), color.a);
}

}  // namespace

void LabelPages::draw(Renderer* renderer, const Mat4& transform, uint32_t flags, float globalZOrder,
                      const std::vector<LabelLetterQuad>& letters, FontAtlas* atlas, Coverage coverage,
                      const Color4B& color, const BlendFunc& blendFunc) {
    if (!renderer || !atlas) {
        return;
    }
    uploadPages(atlas);
    const auto pages = static_cast<size_t>(std::max(atlas->getPageCount(), 0));
    _quads.resize(pages);
    for (auto& quads : _quads) {
        quads.clear();
    }
    for (const LabelLetterQuad& letter : letters) {
        Texture2D* page = atlas->getTexture(letter.page);
        if (page && letter.size.width > 0 && letter.size.height > 0) {
            const Color4B letterColor = page->hasPremultipliedAlpha() ? premultiplied(color) : color;
            _quads[static_cast<size_t>(letter.page)].push_back(letterQuad(letter, *page, letterColor));
        }
    }
    const char* program = coverage == Coverage::ALPHA ? GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR
                                                      : GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(program);
    while (_commands.size() < pages) {
        _commands.push_back(std::make_unique<QuadCommand>());
    }
    for (size_t page = 0; page < pages; ++page) {
        if (_quads[page].empty()) {
            continue;
        }
        _commands[page]->init(globalZOrder, atlas->getTexture(static_cast<int>(page)), state, blendFunc,
                              _quads[page].data(), static_cast<ptrdiff_t>(_quads[page].size()), transform, flags);
        renderer->addCommand(_commands[page].get());
    }
}

void LabelPages::uploadPages(FontAtlas* atlas) {
    if (atlas != _uploadedAtlas) {
        // A page's texture starts blank, as revision 0 of its coverage.
        _uploadedAtlas = atlas;
        _uploadedRevisions.clear();
    }
    const int pages = atlas->getPageCount();
    _uploadedRevisions.resize(static_cast<size_t>(std::max(pages, 0)), 0);
    for (int page = 0; page < pages; ++page) {
        const unsigned int revision = atlas->getPageRevision(page);
        const std::vector<unsigned char>& coverage = atlas->getPageBitmap(page);
        Texture2D* texture = atlas->getTexture(page);
        const size_t side = static_cast<size_t>(atlas->getPageWidth()) * static_cast<size_t>(atlas->getPageHeight());
        if (revision == _uploadedRevisions[static_cast<size_t>(page)] || !texture || coverage.size() < side) {
            continue;
        }
        GL::bindTexture2D(texture->getName());
        GL::pixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GL::texImage2D(atlas->getPageWidth(), atlas->getPageHeight(), GL_ALPHA, GL_UNSIGNED_BYTE, coverage.data());
        _uploadedRevisions[static_cast<size_t>(page)] = revision;
    }
}

const std::vector<V3F_C4B_T2F_Quad>& LabelPages::quadsOfPage(size_t page) const {
    static const std::vector<V3F_C4B_T2F_Quad> none;
    return page < _quads.size() ? _quads[page] : none;
}

}  // namespace duroz2d

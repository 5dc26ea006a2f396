#include "engine/renderer/TextureAtlas.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/renderer/DrawContext.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, ptrdiff_t capacity) {
    auto* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

TextureAtlas::~TextureAtlas() { DUROZ_SAFE_RELEASE(_texture); }

bool TextureAtlas::initWithTexture(Texture2D* texture, ptrdiff_t capacity) {
    if (!texture) {
        log("TextureAtlas: no texture to hold quads of");
        return false;
    }
    setTexture(texture);
    _capacity = std::max<ptrdiff_t>(capacity, 0);
    _quads.clear();
    _quads.reserve(static_cast<size_t>(_capacity));
    _dirty = true;
    return true;
}

void TextureAtlas::setTexture(Texture2D* texture) {
    DUROZ_SAFE_RETAIN(texture);
    DUROZ_SAFE_RELEASE(_texture);
    _texture = texture;
}

void TextureAtlas::setQuads(const V3F_C4B_T2F_Quad* quads, ptrdiff_t count) {
    _quads.assign(quads, quads + (quads && count > 0 ? count : 0));
    _capacity = std::max(_capacity, getTotalQuads());
    _dirty = true;
}

bool TextureAtlas::fits(ptrdiff_t index, ptrdiff_t amount, const char* what) const {
    if (index < 0 || amount < 0 || index > getTotalQuads() || getTotalQuads() + amount > _capacity) {
        log("TextureAtlas: %s at %td of %td quads (capacity %td) is refused", what, index, getTotalQuads(),
            _capacity);
        return false;
    }
    return true;
}

void TextureAtlas::updateQuad(const V3F_C4B_T2F_Quad& quad, ptrdiff_t index) {
    if (index >= 0 && index < getTotalQuads()) {
        _quads[static_cast<size_t>(index)] = quad;
    } else if (fits(index, 1, "a quad")) {
        _quads.push_back(quad);
    }
    _dirty = true;
}

void TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad& quad, ptrdiff_t index) { insertQuads(&quad, index, 1); }

void TextureAtlas::insertQuads(const V3F_C4B_T2F_Quad* quads, ptrdiff_t index, ptrdiff_t amount) {
    if (!quads || !fits(index, amount, "inserted quads")) {
        return;
    }
    _quads.insert(_quads.begin() + index, quads, quads + amount);
    _dirty = true;
}

void TextureAtlas::insertQuadFromIndex(ptrdiff_t fromIndex, ptrdiff_t newIndex) {
    moveQuadsFromIndex(fromIndex, 1, newIndex);
}

void TextureAtlas::removeQuadAtIndex(ptrdiff_t index) { removeQuadsAtIndex(index, 1); }

void TextureAtlas::removeQuadsAtIndex(ptrdiff_t index, ptrdiff_t amount) {
    if (index < 0 || amount < 0 || index + amount > getTotalQuads()) {
        log("TextureAtlas: removing %td quads at %td of %td is refused", amount, index, getTotalQuads());
        return;
    }
    _quads.erase(_quads.begin() + index, _quads.begin() + index + amount);
    _dirty = true;
}

void TextureAtlas::removeAllQuads() {
    _quads.clear();
    _dirty = true;
}

bool TextureAtlas::resizeCapacity(ptrdiff_t capacity) {
    if (capacity < getTotalQuads()) {
        log("TextureAtlas: a capacity of %td holds fewer than its %td quads", capacity, getTotalQuads());
        return false;
    }
    _capacity = capacity;
    _quads.reserve(static_cast<size_t>(capacity));
    return true;
}

void TextureAtlas::increaseTotalQuadsWith(ptrdiff_t amount) {
    if (fits(getTotalQuads(), amount, "more quads")) {
        _quads.resize(_quads.size() + static_cast<size_t>(amount));
        _dirty = true;
    }
}

void TextureAtlas::moveQuadsFromIndex(ptrdiff_t oldIndex, ptrdiff_t amount, ptrdiff_t newIndex) {
    const ptrdiff_t total = getTotalQuads();
    if (oldIndex < 0 || amount < 0 || newIndex < 0 || oldIndex + amount > total || newIndex + amount > total) {
        log("TextureAtlas: moving %td quads from %td to %td of %td is refused", amount, oldIndex, newIndex, total);
        return;
    }
    auto first = _quads.begin();
    if (newIndex > oldIndex) {
        std::rotate(first + oldIndex, first + oldIndex + amount, first + newIndex + amount);
    } else {
        std::rotate(first + newIndex, first + oldIndex, first + oldIndex + amount);
    }
    _dirty = true;
}

void TextureAtlas::fillWithEmptyQuadsFromIndex(ptrdiff_t index, ptrdiff_t amount) {
    const ptrdiff_t end = std::min(getTotalQuads(), index + amount);
    for (ptrdiff_t i = std::max<ptrdiff_t>(index, 0); i < end; ++i) {
        _quads[static_cast<size_t>(i)] = V3F_C4B_T2F_Quad();
    }
    _dirty = true;
}

void TextureAtlas::drawQuads() { drawNumberOfQuads(getTotalQuads(), 0); }

void TextureAtlas::drawNumberOfQuads(ptrdiff_t numberOfQuads, ptrdiff_t start) {
    start = std::max<ptrdiff_t>(start, 0);
    numberOfQuads = std::min(numberOfQuads, getTotalQuads() - start);
    if (numberOfQuads <= 0 || !_texture) {
        return;
    }
    GL::bindTexture2D(_texture->getName());
    GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    Renderer* renderer = DrawContext::getRenderer();
    // Indices are 16 bits wide: a long run is drawn in parts.
    for (ptrdiff_t done = 0; done < numberOfQuads; done += QuadCommand::MAX_QUADS) {
        const ptrdiff_t count = std::min(QuadCommand::MAX_QUADS, numberOfQuads - done);
        const V3F_C4B_T2F_Quad* first = &_quads[static_cast<size_t>(start + done)];
        GL::pointInterleavedVertices(&first->tl, sizeof(V3F_C4B_T2F), 3, offsetof(V3F_C4B_T2F, colors),
                                     offsetof(V3F_C4B_T2F, texCoords));
        GL::drawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT,
                         QuadCommand::sharedIndices());
        if (renderer) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(count * 6);
        }
    }
    _dirty = false;
}

}  // namespace duroz2d

#include "engine/renderer/DrawContext.h"

#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {

struct Handed {
    Mat4 projection = Mat4::IDENTITY;
    Mat4 modelView = Mat4::IDENTITY;
    float contentScaleFactor = 1.0f;
    Renderer* renderer = nullptr;
    TextureCache* textureCache = nullptr;  // owned
};

Handed& handed() {
    static Handed state;
    return state;
}

}  // namespace

const Mat4& DrawContext::getProjection() { return handed().projection; }

const Mat4& DrawContext::getModelView() { return handed().modelView; }

void DrawContext::setMatrices(const Mat4& projection, const Mat4& modelView) {
    handed().projection = projection;
    handed().modelView = modelView;
}

float DrawContext::getContentScaleFactor() { return handed().contentScaleFactor; }

void DrawContext::setContentScaleFactor(float factor) { handed().contentScaleFactor = factor; }

Renderer* DrawContext::getRenderer() { return handed().renderer; }

void DrawContext::setRenderer(Renderer* renderer) { handed().renderer = renderer; }

TextureCache* DrawContext::getTextureCache() {
    TextureCache*& cache = handed().textureCache;
    if (!cache) {
        cache = new TextureCache();
    }
    return cache;
}

void DrawContext::reset() {
    DUROZ_SAFE_RELEASE(handed().textureCache);
    handed() = Handed();
}

}  // namespace duroz2d

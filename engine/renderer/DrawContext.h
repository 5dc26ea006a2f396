#pragma once
#include "engine/math/Mat4.h"

namespace duroz2d {

class Renderer;
class TextureCache;

// What the drawing code below the director reads of the frames it runs:
// the tops of its projection and model-view stacks, its content scale
// factor, the renderer that counts the frame's draws, and the shared
// texture cache. The director installs its own when it starts and hands
// every change down as it makes it; before that, and once it is gone, they
// are those of a director that has only just started. Main thread only.
class DrawContext {
public:
    // The identity until the director loads a matrix.
    static const Mat4& getProjection();
    static const Mat4& getModelView();
    static void setMatrices(const Mat4& projection, const Mat4& modelView);

    // 1 until the director sets another.
    static float getContentScaleFactor();
    static void setContentScaleFactor(float factor);

    // Null while no director runs; not owned.
    static Renderer* getRenderer();
    static void setRenderer(Renderer* renderer);

    // Made when first asked for (maybe before the director starts) and kept
    // here, until the director is gone.
    static TextureCache* getTextureCache();

    // Back to the state before any director: the texture cache let go.
    static void reset();
};

}  // namespace duroz2d

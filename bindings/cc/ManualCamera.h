#pragma once
#include "engine/2d/Camera.h"
#include "engine/math/Geometry.h"

namespace duroz2d {

// The default viewport as the Rect scripts know: {x, y, width, height}.
inline Rect defaultViewportRect() {
    const experimental::Viewport& viewport = Camera::getDefaultViewport();
    return Rect(viewport.left, viewport.bottom, viewport.width, viewport.height);
}

}  // namespace duroz2d

#pragma once
#include "engine/math/Mat4.h"

namespace duroz2d {

// The view matrix of the camera that draws now: the visiting camera's, or
// the director's default eye over the middle of the window.
Mat4 visitingViewMatrix();

}  // namespace duroz2d

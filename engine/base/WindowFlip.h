#pragma once
#include <functional>

#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// The window size while no view says otherwise: what the runner and the
// simulator open by default.
inline constexpr Size kDefaultWindowSize(960.0f, 640.0f);

// View coordinates (points, origin top left, as a window reports them) and
// GL coordinates (origin bottom left) mirror each other across the height
// of the window the frames are drawn in: this turns either into the other.
// The height is asked for at every call, so a view or a design size set
// later counts at once.
Vec2 flipAcrossWindow(const Vec2& point);
// Where the height is asked for: the director installs its window's when it
// starts. Without a source it is the default window's.
void setWindowHeightSource(std::function<float()> source);

}  // namespace duroz2d

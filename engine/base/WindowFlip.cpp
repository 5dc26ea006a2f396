#include "engine/base/WindowFlip.h"

#include <utility>

namespace duroz2d {

namespace {
std::function<float()>& heightSource() {
    static std::function<float()> source;
    return source;
}
}  // namespace

Vec2 flipAcrossWindow(const Vec2& point) {
    const auto& source = heightSource();
    const float height = source ? source() : kDefaultWindowSize.height;
    return Vec2(point.x, height - point.y);
}

void setWindowHeightSource(std::function<float()> source) { heightSource() = std::move(source); }

}  // namespace duroz2d

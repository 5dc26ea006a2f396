#include "engine/math/Geometry.h"

#include <algorithm>

namespace duroz2d {

bool Size::equals(const Size& target) const {
    return fuzzyEqual(width, target.width, MATH_EPSILON) && fuzzyEqual(height, target.height, MATH_EPSILON);
}

void Rect::setRect(float x, float y, float width, float height) {
    origin.set(x, y);
    size.setSize(width, height);
}

bool Rect::containsPoint(const Vec2& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    // The rectangle's nearest point to the centre decides.
    const Vec2 nearest(clampf(center.x, getMinX(), getMaxX()), clampf(center.y, getMinY(), getMaxY()));
    return nearest.distanceSquared(center) <= radius * radius;
}

Rect Rect::unionWithRect(const Rect& rect) const {
    // By the corners, so a rectangle of negative size still counts where it lies.
    const float left = std::min({getMinX(), getMaxX(), rect.getMinX(), rect.getMaxX()});
    const float right = std::max({getMinX(), getMaxX(), rect.getMinX(), rect.getMaxX()});
    const float bottom = std::min({getMinY(), getMaxY(), rect.getMinY(), rect.getMaxY()});
    const float top = std::max({getMinY(), getMaxY(), rect.getMinY(), rect.getMaxY()});
    return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace duroz2d

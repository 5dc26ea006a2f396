#pragma once
#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class Sprite;

// Shows part of a sprite as progress. Radial (the first type) sweeps
// clockwise from 12 o'clock about the midpoint (reversed: counter-
// clockwise); bar grows from the midpoint along the bar change rate (1 in
// an axis: that axis grows; 0: it stays whole). The percentage is held to
// 0..100.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sp);

    ProgressTimer() = default;
    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sp);

    Type getType() const { return _type; }
    void setType(Type type);
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    // Retained; the timer takes its content size.
    void setSprite(Sprite* sprite);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool value);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setMidpoint(const Vec2& point);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setBarChangeRate(const Vec2& barChangeRate) { _barChangeRate = barChangeRate; _dirty = true; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void updateProgress();
    // The vertex at (ax, ay) of the sprite's quad, 0..1 each way.
    V3F_C4B_T2F vertexAt(float ax, float ay) const;
    void updateColor() override;

    Type _type = Type::RADIAL;
    float _percentage = 0.0f;
    Sprite* _sprite = nullptr;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverseDirection = false;
    bool _dirty = true;
    std::vector<V3F_C4B_T2F> _verts;
    std::vector<unsigned short> _indices;
    TrianglesCommand _command;
};
DUROZ_REF_AT_OFFSET_ZERO(ProgressTimer);

}  // namespace duroz2d

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class Texture2D;

// What the two streaks share: the node stays where it is and its position
// setters move the streak's head instead (the first one sets where the
// streak starts). Each update adds a point once the head has moved minSeg
// from the last one, and fades every point over `fade` seconds; the points
// are drawn as a strip `stroke` wide, textured along its length.
class StreakBase : public Node, public TextureProtocol {
public:
    // The most points a streak keeps: fade x 60 + 2 of them.
    static constexpr int kMaxPoints = 65536;
    // The points one draw command takes: two vertices each, 16-bit indices.
    static constexpr size_t kChunkPoints = 32768;

    ~StreakBase() override;

    // A fade of 0 or less, or one needing more than kMaxPoints, is refused
    // with a line. A minSeg of -1 means stroke / 5.
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path);

    void tintWithColor(const Color3B& colors);
    // Forgets every point.
    void reset();
    float getStroke() const { return _stroke; }
    void setStroke(float stroke) { _stroke = stroke; }
    bool isStartingPositionInitialized() const { return _startingPositionInitialized; }
    void setStartingPositionInitialized(bool value) { _startingPositionInitialized = value; }
    // How many points the streak holds now.
    size_t getPointCount() const { return _points.size(); }

    Texture2D* getTexture() const override { return _texture; }
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    void setPosition3D(const Vec3& position) override;
    void setPositionX(float x) override;
    void setPositionY(float y) override;
    const Vec2& getPosition() const override { return _head2; }
    void getPosition(float* x, float* y) const override;
    float getPositionX() const override { return _head.x; }
    float getPositionY() const override { return _head.y; }
    Vec3 getPosition3D() const override { return _head; }

    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    StreakBase() = default;
    // The unit vector across the strip at a point whose segment runs along
    // `along`.
    virtual Vec3 across(const Vec3& along) const = 0;

private:
    void moveHead(const Vec3& head);

    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Vec3 _head;
    Vec2 _head2;
    bool _startingPositionInitialized = false;
    float _fade = 1.0f;
    float _minSeg = 0.0f;
    float _stroke = 0.0f;
    size_t _maxPoints = 0;
    Color3B _color = Color3B::WHITE;
    std::vector<Vec3> _points;
    std::vector<float> _alphas;
    std::vector<V3F_C4B_T2F> _verts;
    std::vector<unsigned short> _indices;
    std::vector<std::unique_ptr<TrianglesCommand>> _commands;
};

// A streak in the plane of the screen.
class MotionStreak : public StreakBase {
public:
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& path);

    MotionStreak() = default;

    bool isFastMode() const { return _fastMode; }
    void setFastMode(bool fastMode) { _fastMode = fastMode; }

protected:
    Vec3 across(const Vec3& along) const override;

private:
    bool _fastMode = false;
};
DUROZ_REF_AT_OFFSET_ZERO(MotionStreak);

// A streak laid across its sweep axis: the strip spans the cross product
// of its motion and the axis.
class MotionStreak3D : public StreakBase {
public:
    static MotionStreak3D* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    static MotionStreak3D* create(float fade, float minSeg, float stroke, const Color3B& color,
                                  const std::string& path);

    MotionStreak3D() = default;

    const Vec3& getSweepAxis() const { return _sweepAxis; }
    void setSweepAxis(const Vec3& sweepAxis) { _sweepAxis = sweepAxis.getNormalized(); }

protected:
    Vec3 across(const Vec3& along) const override;

private:
    Vec3 _sweepAxis{0, 0, 1};
};
DUROZ_REF_AT_OFFSET_ZERO(MotionStreak3D);

}  // namespace duroz2d

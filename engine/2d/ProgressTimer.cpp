#include "engine/2d/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

ProgressTimer* ProgressTimer::create(Sprite* sp) {
    return initAndAutorelease(new ProgressTimer(), [sp](ProgressTimer* made) { return made->initWithSprite(sp); });
}

ProgressTimer::~ProgressTimer() {
    if (_sprite) {
        _sprite->release();
    }
}

bool ProgressTimer::initWithSprite(Sprite* sp) {
    _percentage = 0.0f;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1, 1);
    setSprite(sp);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) {
        return;
    }
    if (sprite) {
        sprite->retain();
    }
    if (_sprite) {
        _sprite->release();
    }
    _sprite = sprite;
    if (_sprite) {
        setContentSize(_sprite->getContentSize());
    }
    _dirty = true;
}

void ProgressTimer::setType(Type type) {
    _type = type;
    _dirty = true;
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN is held to 0 as well.
    _percentage = percentage > 0.0f ? std::min(percentage, 100.0f) : 0.0f;
    _dirty = true;
}

void ProgressTimer::setReverseDirection(bool value) {
    _reverseDirection = value;
    _dirty = true;
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    _midpoint = Vec2(std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f));
    _dirty = true;
}

void ProgressTimer::updateColor() { _dirty = true; }

V3F_C4B_T2F ProgressTimer::vertexAt(float ax, float ay) const {
    const V3F_C4B_T2F_Quad& q = _sprite->getQuad();
    V3F_C4B_T2F v;
    v.vertices = Vec3(q.bl.vertices.x + (q.br.vertices.x - q.bl.vertices.x) * ax,
                      q.bl.vertices.y + (q.tl.vertices.y - q.bl.vertices.y) * ay, 0);
    v.texCoords = Tex2F(q.bl.texCoords.u + (q.br.texCoords.u - q.bl.texCoords.u) * ax +
                            (q.tl.texCoords.u - q.bl.texCoords.u) * ay,
                        q.bl.texCoords.v + (q.br.texCoords.v - q.bl.texCoords.v) * ax +
                            (q.tl.texCoords.v - q.bl.texCoords.v) * ay);
    const GLubyte opacity = getDisplayedOpacity();
    const Color3B& c = _sprite->getDisplayedColor();
    const Color3B& own = getDisplayedColor();
    const auto channel = [&](GLubyte a, GLubyte b) { return GLubyte(int(a) * int(b) / 255 * opacity / 255); };
    v.colors = Color4B(channel(c.r, own.r), channel(c.g, own.g), channel(c.b, own.b), opacity);
    return v;
}

void ProgressTimer::updateProgress() {
    _verts.clear();
    _indices.clear();
    _dirty = false;
    if (!_sprite || _percentage <= 0.0f) {
        return;
    }
    const float alpha = _percentage / 100.0f;
    if (_type == Type::BAR) {
        const Vec2 offset((1.0f - _barChangeRate.x + alpha * _barChangeRate.x) * 0.5f,
                          (1.0f - _barChangeRate.y + alpha * _barChangeRate.y) * 0.5f);
        Vec2 lo(_midpoint.x - offset.x, _midpoint.y - offset.y);
        Vec2 hi(_midpoint.x + offset.x, _midpoint.y + offset.y);
        // A bar that would leave the sprite slides back into it.
        if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
        if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
        if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
        if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
        _verts = {vertexAt(lo.x, lo.y), vertexAt(hi.x, lo.y), vertexAt(lo.x, hi.y), vertexAt(hi.x, hi.y)};
        _indices = {0, 1, 2, 2, 1, 3};
        return;
    }
    // Radial: a fan about the midpoint from 12 o'clock through the corners
    // the sweep passes to where it ends.
    const float sweep = alpha * kTwoPi;
    const float side = _reverseDirection ? -1.0f : 1.0f;
    std::vector<float> angles = {0.0f, sweep};
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)};
    for (const Vec2& corner : corners) {
        float angle = std::atan2(side * (corner.x - _midpoint.x), corner.y - _midpoint.y);
        if (angle < 0) {
            angle += kTwoPi;
        }
        if (angle > 0.0f && angle < sweep) {
            angles.push_back(angle);
        }
    }
    std::sort(angles.begin(), angles.end());
    _verts.push_back(vertexAt(_midpoint.x, _midpoint.y));
    for (float angle : angles) {
        const float dx = side * std::sin(angle);
        const float dy = std::cos(angle);
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1.0f - _midpoint.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -_midpoint.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1.0f - _midpoint.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -_midpoint.y / dy);
        _verts.push_back(vertexAt(std::clamp(_midpoint.x + dx * t, 0.0f, 1.0f),
                                  std::clamp(_midpoint.y + dy * t, 0.0f, 1.0f)));
    }
    for (size_t i = 1; i + 1 < _verts.size(); ++i) {
        _indices.insert(_indices.end(), {0, static_cast<unsigned short>(i), static_cast<unsigned short>(i + 1)});
    }
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_sprite || !_sprite->getTexture() || !getGLProgramState()) {
        return;
    }
    // The sprite's colour and quad may have changed since: rebuilt each draw.
    updateProgress();
    if (_indices.empty()) {
        return;
    }
    TrianglesCommand::Triangles triangles;
    triangles.verts = _verts.data();
    triangles.vertCount = static_cast<int>(_verts.size());
    triangles.indices = _indices.data();
    triangles.indexCount = static_cast<int>(_indices.size());
    _command.init(getGlobalZOrder(), _sprite->getTexture()->getName(), getGLProgramState(), _sprite->getBlendFunc(),
                  triangles, transform, flags);
    renderer->addCommand(&_command);
}

}  // namespace duroz2d

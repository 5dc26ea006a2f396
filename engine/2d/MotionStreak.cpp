#include "engine/2d/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

StreakBase::~StreakBase() {
    if (_texture) {
        _texture->release();
    }
}

bool StreakBase::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path) {
    Texture2D* texture = path.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(path);
    if (!texture) {
        log("MotionStreak: \"%s\" gives no texture", path.c_str());
    }
    return initWithFade(fade, minSeg, stroke, color, texture);
}

bool StreakBase::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    const double points = double(fade) * 60.0 + 2.0;
    if (!(fade > 0.0f) || points > kMaxPoints) {
        log("MotionStreak: a fade of %g is refused (above 0, at most %d points of 1/60 s)", double(fade), kMaxPoints);
        return false;
    }
    Node::setPosition(Vec2::ZERO);
    setAnchorPoint(Vec2::ZERO);
    setIgnoreAnchorPointForPosition(true);
    _startingPositionInitialized = false;
    _head = Vec3::ZERO;
    _head2 = Vec2::ZERO;
    _fade = fade;
    _minSeg = (minSeg == -1.0f) ? stroke / 5.0f : minSeg;
    _minSeg *= _minSeg;
    _stroke = stroke;
    _maxPoints = static_cast<size_t>(points);
    _color = color;
    _points.clear();
    _alphas.clear();
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setTexture(texture);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    scheduleUpdate();
    return true;
}

void StreakBase::setTexture(Texture2D* texture) { assignRetained(_texture, texture); }

void StreakBase::tintWithColor(const Color3B& colors) { _color = colors; }

void StreakBase::reset() {
    _points.clear();
    _alphas.clear();
}

void StreakBase::moveHead(const Vec3& head) {
    _startingPositionInitialized = true;
    _head = head;
    _head2 = Vec2(head.x, head.y);
}

void StreakBase::setPosition(const Vec2& position) { moveHead(Vec3(position.x, position.y, _head.z)); }

void StreakBase::setPosition(float x, float y) { moveHead(Vec3(x, y, _head.z)); }

void StreakBase::setPosition3D(const Vec3& position) { moveHead(position); }

void StreakBase::setPositionX(float x) { moveHead(Vec3(x, _head.y, _head.z)); }

void StreakBase::setPositionY(float y) { moveHead(Vec3(_head.x, y, _head.z)); }

void StreakBase::getPosition(float* x, float* y) const {
    *x = _head.x;
    *y = _head.y;
}

void StreakBase::update(float delta) {
    Node::update(delta);
    if (!_startingPositionInitialized) {
        return;
    }
    // Older points fade; those faded out go, oldest first.
    const float fading = delta / _fade;
    size_t kept = 0;
    for (size_t i = 0; i < _points.size(); ++i) {
        const float alpha = _alphas[i] - fading;
        if (alpha > 0.0f) {
            _points[kept] = _points[i];
            _alphas[kept] = alpha;
            ++kept;
        }
    }
    _points.resize(kept);
    _alphas.resize(kept);
    bool add = _points.empty();
    if (!add) {
        const Vec3 d = _head - _points.back();
        add = d.x * d.x + d.y * d.y + d.z * d.z > _minSeg;
    }
    if (add) {
        if (_points.size() >= _maxPoints) {
            _points.erase(_points.begin());
            _alphas.erase(_alphas.begin());
        }
        _points.push_back(_head);
        _alphas.push_back(1.0f);
    }
}

void StreakBase::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_texture || !getGLProgramState() || _points.size() < 2) {
        return;
    }
    const size_t n = _points.size();
    _verts.resize(n * 2);
    const float half = _stroke / 2.0f;
    for (size_t i = 0; i < n; ++i) {
        // Across the segment through the point (the first and last take
        // their one segment's).
        const Vec3& from = _points[i == 0 ? 0 : i - 1];
        const Vec3& to = _points[i + 1 < n ? i + 1 : i];
        const Vec3 side = across(to - from) * half;
        const GLubyte a = static_cast<GLubyte>(std::clamp(_alphas[i], 0.0f, 1.0f) * 255.0f);
        const Color4B color(_color.r, _color.g, _color.b, a);
        const float v = float(i) / float(n - 1);
        _verts[2 * i] = {_points[i] + side, color, Tex2F(0, v)};
        _verts[2 * i + 1] = {_points[i] - side, color, Tex2F(1, v)};
    }
    // 16-bit indices reach kChunkPoints points: a longer strip is drawn in
    // pieces that share their end points.
    const size_t chunk = std::min(n, kChunkPoints);
    if (_indices.size() != (chunk - 1) * 6) {
        _indices.clear();
        for (size_t i = 0; i + 1 < chunk; ++i) {
            const auto k = static_cast<unsigned short>(2 * i);
            _indices.insert(_indices.end(), {k, static_cast<unsigned short>(k + 1), static_cast<unsigned short>(k + 2),
                                             static_cast<unsigned short>(k + 2), static_cast<unsigned short>(k + 1),
                                             static_cast<unsigned short>(k + 3)});
        }
    }
    size_t used = 0;
    for (size_t start = 0; start + 1 < n; start += kChunkPoints - 1) {
        const size_t count = std::min(kChunkPoints, n - start);
        if (used == _commands.size()) {
            _commands.push_back(std::make_unique<TrianglesCommand>());
        }
        TrianglesCommand::Triangles triangles;
        triangles.verts = _verts.data() + 2 * start;
        triangles.vertCount = static_cast<int>(count * 2);
        triangles.indices = _indices.data();
        triangles.indexCount = static_cast<int>((count - 1) * 6);
        _commands[used]->init(getGlobalZOrder(), _texture->getName(), getGLProgramState(), _blendFunc, triangles,
                              transform, flags);
        renderer->addCommand(_commands[used].get());
        ++used;
    }
}

// ---- The two kinds ----

template <class Streak, class Source>
static Streak* makeStreak(float fade, float minSeg, float stroke, const Color3B& color, const Source& source) {
    auto* streak = new Streak();
    if (!streak->initWithFade(fade, minSeg, stroke, color, source)) {
        delete streak;
        return nullptr;
    }
    streak->autorelease();
    return streak;
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    return makeStreak<MotionStreak>(fade, minSeg, stroke, color, texture);
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    return makeStreak<MotionStreak>(fade, minSeg, stroke, color, path);
}

Vec3 MotionStreak::across(const Vec3& along) const {
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    if (length <= 0.0f) {
        return Vec3(0, 1, 0);
    }
    return Vec3(-along.y / length, along.x / length, 0);
}

MotionStreak3D* MotionStreak3D::create(float fade, float minSeg, float stroke, const Color3B& color,
                                       Texture2D* texture) {
    return makeStreak<MotionStreak3D>(fade, minSeg, stroke, color, texture);
}

MotionStreak3D* MotionStreak3D::create(float fade, float minSeg, float stroke, const Color3B& color,
                                       const std::string& path) {
    return makeStreak<MotionStreak3D>(fade, minSeg, stroke, color, path);
}

Vec3 MotionStreak3D::across(const Vec3& along) const {
    Vec3 side = along.getCrossed(_sweepAxis);
    const float length = std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z);
    if (length <= 0.0f) {
        return Vec3(0, 1, 0);
    }
    return Vec3(side.x / length, side.y / length, side.z / length);
}

}  // namespace duroz2d

#include "engine/3d/Animation3D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

#include "engine/3d/ModelReader.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/base/Log.h"

namespace duroz2d {

namespace {

// The Animate3D that plays each sprite, so that the next one started there
// fades it out.
std::unordered_map<Node*, Animate3D*>& playing() {
    static auto* map = new std::unordered_map<Node*, Animate3D*>();
    return *map;
}

// The value of a curve at `time`: its ends outside its keys, else between
// the two keys around the time by the quality.
template <class Value, class Blend>
Value sample(const std::vector<float>& times, const std::vector<Value>& values, float time, Animate3DQuality quality,
             Blend blend) {
    if (values.size() == 1 || !(time > times.front())) {
        return values.front();
    }
    if (time >= times.back()) {
        return values.back();
    }
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t before = next - 1;
    if (quality == Animate3DQuality::QUALITY_NONE) {
        return values[before];
    }
    const float span = times[next] - times[before];
    const float along = span > 0.0f ? (time - times[before]) / span : 0.0f;
    return blend(values[before], values[next], along, quality);
}

Vec3 blendVec3(const Vec3& a, const Vec3& b, float t, Animate3DQuality) { return a.lerp(b, t); }

Quaternion blendQuaternion(const Quaternion& a, const Quaternion& b, float t, Animate3DQuality quality) {
    Quaternion out;
    if (quality == Animate3DQuality::QUALITY_HIGH) {
        Quaternion::slerp(a, b, t, &out);
        return out;
    }
    // Straight across, on the nearer side, then back to unit length.
    const bool far = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f;
    Quaternion::lerp(a, far ? Quaternion(-b.x, -b.y, -b.z, -b.w) : b, t, &out);
    out.normalize();
    return out;
}

}  // namespace

Animation3D* Animation3D::create(const std::string& filename, const std::string& animationName) {
    auto* animation = new Animation3D();
    if (animation->initWithFile(filename, animationName)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

bool Animation3D::initWithFile(const std::string& filename, const std::string& animationName) {
    auto model = Sprite3DCache::getInstance()->getOrLoadSpriteData(filename, "Animation3D");
    if (!model) {
        return false;
    }
    const Animation3DData* found = findAnimation(*model, animationName);
    if (!found) {
        if (animationName.empty()) {
            log("Animation3D: \"%s\" is refused: it has no animation", filename.c_str());
        } else {
            log("Animation3D: \"%s\" is refused: it has no animation \"%s\"", filename.c_str(), animationName.c_str());
        }
        return false;
    }
    return init(*found);
}

bool Animation3D::init(const Animation3DData& data) {
    _data = data;
    return true;
}

Animation3D::Pose Animation3D::evaluate(const Animation3DCurveData& curve, float time, Animate3DQuality quality) {
    Pose pose;
    pose.hasTranslation = !curve.translations.empty() && curve.translations.size() == curve.translationTimes.size();
    pose.hasRotation = !curve.rotations.empty() && curve.rotations.size() == curve.rotationTimes.size();
    pose.hasScale = !curve.scales.empty() && curve.scales.size() == curve.scaleTimes.size();
    if (pose.hasTranslation) {
        pose.translation = sample(curve.translationTimes, curve.translations, time, quality, blendVec3);
    }
    if (pose.hasRotation) {
        pose.rotation = sample(curve.rotationTimes, curve.rotations, time, quality, blendQuaternion);
    }
    if (pose.hasScale) {
        pose.scale = sample(curve.scaleTimes, curve.scales, time, quality, blendVec3);
    }
    return pose;
}

float Animate3D::_transitionTime = 0.1f;

Animate3D* Animate3D::create(Animation3D* animation) {
    auto* animate = new Animate3D();
    animate->init(animation);
    animate->autorelease();
    return animate;
}

Animate3D* Animate3D::create(Animation3D* animation, float fromTime, float duration) {
    auto* animate = new Animate3D();
    animate->init(animation, fromTime, duration);
    animate->autorelease();
    return animate;
}

Animate3D* Animate3D::createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    auto* animate = new Animate3D();
    animate->initWithFrames(animation, startFrame, endFrame, frameRate);
    animate->autorelease();
    return animate;
}

Animate3D::~Animate3D() {
    removeFromMap();
    if (_animation) {
        _animation->release();
    }
}

void Animate3D::setAnimation(Animation3D* animation) {
    if (animation) {
        animation->retain();
    }
    if (_animation) {
        _animation->release();
    }
    _animation = animation;
}

bool Animate3D::init(Animation3D* animation) {
    return init(animation, 0.0f, animation ? animation->getDuration() : 0.0f);
}

bool Animate3D::init(Animation3D* animation, float fromTime, float duration) {
    setAnimation(animation);
    const float full = animation ? animation->getDuration() : 0.0f;
    _start = full > 0.0f ? fromTime / full : 0.0f;
    _last = full > 0.0f ? duration / full : 1.0f;
    _retired = false;
    initWithDuration(duration);
    setOriginInterval(duration);
    return true;
}

bool Animate3D::initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate) {
    if (frameRate <= 0.0f || endFrame < startFrame) {
        return init(animation, 0.0f, 0.0f);
    }
    return init(animation, static_cast<float>(startFrame) / frameRate,
                static_cast<float>(endFrame - startFrame) / frameRate);
}

void Animate3D::setSpeed(float speed) {
    _speed = speed;
    setOriginInterval(_originInterval);
}

void Animate3D::setOriginInterval(float interval) {
    _originInterval = interval;
    const float pace = std::fabs(_speed);
    _duration = pace > FLT_EPSILON ? std::max(interval / pace, FLT_EPSILON) : FLT_MAX;
}

const ValueMap* Animate3D::getKeyFrameUserInfo(int keyFrame) const {
    auto found = _keyFrameUserInfos.find(keyFrame);
    return found == _keyFrameUserInfos.end() ? nullptr : &found->second;
}

void Animate3D::setTransitionTime(float transitionTime) {
    if (transitionTime >= 0.0f) {
        _transitionTime = transitionTime;
    }
}

void Animate3D::removeFromMap() {
    auto& map = playing();
    for (auto entry = map.begin(); entry != map.end();) {
        entry = entry->second == this ? map.erase(entry) : std::next(entry);
    }
}

void Animate3D::bindBones(Node* target) {
    _bones.clear();
    _curves.clear();
    auto* sprite = dynamic_cast<Sprite3D*>(target);
    Skeleton3D* skeleton = sprite ? sprite->getSkeleton() : nullptr;
    if (!skeleton || !_animation) {
        return;
    }
    for (const Animation3DCurveData& curve : _animation->getData().curves) {
        if (Bone3D* bone = skeleton->getBoneByName(curve.boneName)) {
            _bones.pushBack(bone);
            _curves.push_back(&curve);
        }
    }
}

void Animate3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _lastTime = 0.0f;
    bindBones(target);
    if (_retired || _bones.empty()) {
        return;
    }
    const auto found = playing().find(target);
    Animate3D* current = found == playing().end() ? nullptr : found->second;
    if (current && current != this) {
        // Fading out takes it off the map.
        current->startFadeOut();
        _fadeInLeft = _transitionTime;
    }
    playing()[target] = this;
}

void Animate3D::startFadeOut() {
    removeFromMap();
    _fadeOutLeft = _transitionTime;
    _retired = _transitionTime <= 0.0f;
}

void Animate3D::stop() {
    removeFromMap();
    ActionInterval::stop();
}

bool Animate3D::isDone() const { return _retired || ActionInterval::isDone(); }

float Animate3D::fadeBy(float dt) {
    float share = 1.0f;
    if (_fadeInLeft > 0.0f) {
        _fadeInLeft = std::max(0.0f, _fadeInLeft - dt);
        share *= _transitionTime > 0.0f ? 1.0f - _fadeInLeft / _transitionTime : 1.0f;
    }
    if (_fadeOutLeft >= 0.0f) {
        _fadeOutLeft -= dt;
        _retired = _retired || _fadeOutLeft <= 0.0f;
        share *= _transitionTime > 0.0f ? std::max(0.0f, _fadeOutLeft) / _transitionTime : 0.0f;
    }
    return share;
}

void Animate3D::update(float time) {
    // The time run since the last update, from where the action stands:
    // sequences and repeats call update without a step.
    const float now = time * (_duration < FLT_MAX ? _duration : 0.0f);
    const float share = fadeBy(now >= _lastTime ? now - _lastTime : now);
    _lastTime = now;
    if (_retired || !_animation || _curves.empty()) {
        return;
    }
    const float along = _speed < 0.0f ? 1.0f - time : time;
    const float at = (_start + along * _last) * _animation->getDuration();
    for (size_t i = 0; i < _curves.size(); ++i) {
        const Animation3D::Pose pose = Animation3D::evaluate(*_curves[i], at, _quality);
        _bones.at(static_cast<ssize_t>(i))
            ->setAnimationValue(pose.hasTranslation ? &pose.translation : nullptr,
                                pose.hasRotation ? &pose.rotation : nullptr, pose.hasScale ? &pose.scale : nullptr,
                                this, _weight * share);
    }
}

Animate3D* Animate3D::clone() const {
    auto* copy = new Animate3D();
    copy->setAnimation(_animation);
    copy->_speed = _speed;
    copy->_weight = _weight;
    copy->_start = _start;
    copy->_last = _last;
    copy->_quality = _quality;
    copy->_keyFrameUserInfos = _keyFrameUserInfos;
    copy->initWithDuration(_originInterval);
    copy->setOriginInterval(_originInterval);
    copy->autorelease();
    return copy;
}

Animate3D* Animate3D::reverse() const {
    Animate3D* copy = clone();
    copy->setSpeed(-_speed);
    return copy;
}

}  // namespace duroz2d

#include "engine/2d/Light.h"

#include <cmath>

#include "engine/2d/Scene.h"
#include "engine/math/Quaternion.h"

namespace duroz2d {

namespace {

template <class Light>
Light* createdLight(const Color3B& color) {
    auto* light = new Light();
    light->init();
    light->setColor(color);
    light->autorelease();
    return light;
}

Vec3 minusZ(const Mat4& transform) {
    Vec3 direction(-transform.m[8], -transform.m[9], -transform.m[10]);
    if (direction.lengthSquared() > 0.0f) {
        direction.normalize();
    }
    return direction;
}

}  // namespace

BaseLight::~BaseLight() {
    if (_lightScene) {
        _lightScene->removeLight(this);
    }
}

void BaseLight::onEnter() {
    Scene* scene = getScene();
    if (scene && scene != _lightScene) {
        if (_lightScene) {
            _lightScene->removeLight(this);
        }
        _lightScene = scene;
        scene->addLight(this);
    }
    Node::onEnter();
}

void BaseLight::onExit() {
    if (_lightScene) {
        _lightScene->removeLight(this);
        _lightScene = nullptr;
    }
    Node::onExit();
}

// The turn that takes -z onto the direction: about their cross product by
// the angle between them, or half a turn about y when they are opposite.
void BaseLight::setRotationFromDirection(const Vec3& direction) {
    if (direction.lengthSquared() == 0.0f) {
        return;
    }
    const Vec3 from(0.0f, 0.0f, -1.0f);
    const Vec3 to = direction.getNormalized();
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, from.dot(to)));
    Vec3 axis = from.getCrossed(to);
    Quaternion rotation;
    if (axis.lengthSquared() < 1e-12f) {
        rotation = cosine > 0.0f ? Quaternion() : Quaternion(Vec3(0.0f, 1.0f, 0.0f), 3.14159265358979f);
    } else {
        rotation = Quaternion(axis, std::acos(cosine));
    }
    setRotationQuat(rotation);
}

Vec3 BaseLight::directionInParent() const { return minusZ(getNodeToParentTransform()); }

Vec3 BaseLight::directionInWorld() const { return minusZ(getNodeToWorldTransform()); }

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    auto* light = createdLight<DirectionLight>(color);
    light->setDirection(direction);
    return light;
}

PointLight* PointLight::create(const Vec3& position, const Color3B& color, float range) {
    auto* light = createdLight<PointLight>(color);
    light->setPosition3D(position);
    light->setRange(range);
    return light;
}

SpotLight* SpotLight::create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range) {
    auto* light = createdLight<SpotLight>(color);
    light->setDirection(direction);
    light->setPosition3D(position);
    light->setInnerAngle(innerAngle);
    light->setOuterAngle(outerAngle);
    light->setRange(range);
    return light;
}

void SpotLight::setInnerAngle(float angle) {
    _innerAngle = angle;
    _cosInnerAngle = std::cos(angle);
}

void SpotLight::setOuterAngle(float angle) {
    _outerAngle = angle;
    _cosOuterAngle = std::cos(angle);
}

AmbientLight* AmbientLight::create(const Color3B& color) { return createdLight<AmbientLight>(color); }

}  // namespace duroz2d

#pragma once
#include "engine/2d/Node.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

class Scene;

// The kinds of light; each kind answers its own.
enum class LightType {
    DIRECTIONAL = 0,
    POINT = 1,
    SPOT = 2,
    AMBIENT = 3,
};

// Which lights light a node: one bit a light.
enum class LightFlag {
    LIGHT0 = 1,
    LIGHT1 = 1 << 1,
    LIGHT2 = 1 << 2,
    LIGHT3 = 1 << 3,
    LIGHT4 = 1 << 4,
    LIGHT5 = 1 << 5,
    LIGHT6 = 1 << 6,
    LIGHT7 = 1 << 7,
    LIGHT8 = 1 << 8,
    LIGHT9 = 1 << 9,
    LIGHT10 = 1 << 10,
    LIGHT11 = 1 << 11,
    LIGHT12 = 1 << 12,
    LIGHT13 = 1 << 13,
    LIGHT14 = 1 << 14,
    LIGHT15 = 1 << 15,
};

// A light in the scene graph: its colour is the node's colour, and it joins
// its scene's lights while it is in the running scene. A light that points
// (direction and spot lights) points along its node's -z axis, so turning
// the node, or a parent, turns the light.
class BaseLight : public Node {
public:
    virtual LightType getLightType() const = 0;

    void setIntensity(float intensity) { _intensity = intensity; }
    float getIntensity() const { return _intensity; }
    void setLightFlag(LightFlag flag) { _lightFlag = flag; }
    LightFlag getLightFlag() const { return _lightFlag; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void onEnter() override;
    void onExit() override;

protected:
    BaseLight() = default;
    ~BaseLight() override;

    // Turns the node so that its -z axis points along the direction; a
    // zero direction leaves it as it is.
    void setRotationFromDirection(const Vec3& direction);
    // The node's -z axis, of unit length, in its parent or in the world.
    Vec3 directionInParent() const;
    Vec3 directionInWorld() const;

private:
    friend class Scene;

    float _intensity = 1.0f;
    LightFlag _lightFlag = LightFlag::LIGHT0;
    bool _enabled = true;
    Scene* _lightScene = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(BaseLight);

class DirectionLight : public BaseLight {
public:
    static DirectionLight* create(const Vec3& direction, const Color3B& color);
    DirectionLight() = default;

    LightType getLightType() const override { return LightType::DIRECTIONAL; }
    void setDirection(const Vec3& direction) { setRotationFromDirection(direction); }
    Vec3 getDirection() const { return directionInParent(); }
    Vec3 getDirectionInWorld() const { return directionInWorld(); }
};
DUROZ_REF_AT_OFFSET_ZERO(DirectionLight);

class PointLight : public BaseLight {
public:
    static PointLight* create(const Vec3& position, const Color3B& color, float range);
    PointLight() = default;

    LightType getLightType() const override { return LightType::POINT; }
    void setRange(float range) { _range = range; }
    float getRange() const { return _range; }

private:
    float _range = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(PointLight);

// Angles in radians, each kept with its cosine.
class SpotLight : public BaseLight {
public:
    static SpotLight* create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range);
    SpotLight() = default;

    LightType getLightType() const override { return LightType::SPOT; }
    void setDirection(const Vec3& direction) { setRotationFromDirection(direction); }
    Vec3 getDirection() const { return directionInParent(); }
    Vec3 getDirectionInWorld() const { return directionInWorld(); }
    void setRange(float range) { _range = range; }
    float getRange() const { return _range; }
    void setInnerAngle(float angle);
    float getInnerAngle() const { return _innerAngle; }
    float getCosInnerAngle() const { return _cosInnerAngle; }
    void setOuterAngle(float angle);
    float getOuterAngle() const { return _outerAngle; }
    float getCosOuterAngle() const { return _cosOuterAngle; }

private:
    float _range = 0.0f;
    float _innerAngle = 0.0f;
    float _cosInnerAngle = 1.0f;
    float _outerAngle = 0.0f;
    float _cosOuterAngle = 1.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(SpotLight);

class AmbientLight : public BaseLight {
public:
    static AmbientLight* create(const Color3B& color);
    AmbientLight() = default;

    LightType getLightType() const override { return LightType::AMBIENT; }
};
DUROZ_REF_AT_OFFSET_ZERO(AmbientLight);

}  // namespace duroz2d

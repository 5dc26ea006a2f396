#pragma once
#include <map>
#include <string>

#include "engine/2d/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace duroz2d {

// The data of a skeletal animation. Wavefront models carry none, so no
// file gives one: create is null with a line; a default object is empty.
struct Animation3DData {};

class Animation3D : public Ref {
public:
    static Animation3D* create(const std::string& filename, const std::string& animationName = "");
    bool initWithFile(const std::string& filename, const std::string& animationName);
    bool init(const Animation3DData& data);
    float getDuration() const { return _duration; }

protected:
    float _duration = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(Animation3D);

enum class Animate3DQuality { QUALITY_NONE = 0, QUALITY_LOW, QUALITY_HIGH };

// Plays an animation on a 3D sprite. With no skeleton to move it keeps its
// values and runs as an interval of its duration.
class Animate3D : public ActionInterval {
public:
    static Animate3D* create(Animation3D* animation);
    static Animate3D* create(Animation3D* animation, float fromTime, float duration);
    static Animate3D* createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate = 30.0f);

    ~Animate3D() override;
    bool init(Animation3D* animation);
    bool init(Animation3D* animation, float fromTime, float duration);
    bool initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getWeight() const { return _weight; }
    void setWeight(float weight) { _weight = weight; }
    float getOriginInterval() const { return _originInterval; }
    void setOriginInterval(float interval) { _originInterval = interval; }
    Animate3DQuality getQuality() const { return _quality; }
    void setQuality(Animate3DQuality quality) { _quality = quality; }
    void setKeyFrameUserInfo(int keyFrame, const ValueMap& userInfo) { _keyFrameUserInfos[keyFrame] = userInfo; }
    const ValueMap* getKeyFrameUserInfo(int keyFrame) const;
    // Nothing is registered for a target without a skeleton.
    void removeFromMap() {}

    static float getTransitionTime() { return _transitionTime; }
    static void setTransitionTime(float transitionTime);

    void update(float time) override {}
    Animate3D* clone() const override;
    Animate3D* reverse() const override;

private:
    void setAnimation(Animation3D* animation);

    Animation3D* _animation = nullptr;
    float _speed = 1.0f;
    float _weight = 1.0f;
    float _start = 0.0f;
    float _last = 1.0f;
    float _originInterval = 0.0f;
    Animate3DQuality _quality = Animate3DQuality::QUALITY_HIGH;
    std::map<int, ValueMap> _keyFrameUserInfos;
    static float _transitionTime;
};
DUROZ_REF_AT_OFFSET_ZERO(Animate3D);

}  // namespace duroz2d

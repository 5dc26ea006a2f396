#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/2d/ActionInterval.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

// The key frames of one bone: its translation, rotation and scale at times
// in seconds, each list in time order (any list may be empty).
struct Animation3DCurveData {
    std::string boneName;
    std::vector<float> translationTimes;
    std::vector<Vec3> translations;
    std::vector<float> rotationTimes;
    std::vector<Quaternion> rotations;
    std::vector<float> scaleTimes;
    std::vector<Vec3> scales;
};

// A skeletal animation of a model: its curves by bone and its length.
struct Animation3DData {
    std::string name;
    float duration = 0.0f;
    std::vector<Animation3DCurveData> curves;
};

// How a curve is read between its key frames: not at all (each key holds
// until the next), linearly (rotations too, normalised), or linearly with
// rotations turned at constant speed.
enum class Animate3DQuality { QUALITY_NONE = 0, QUALITY_LOW, QUALITY_HIGH };

class Animation3D : public Ref {
public:
    // Null, with a line naming the file, for a missing or bad file and for
    // one that has no animation of the name ("" is the file's first).
    static Animation3D* create(const std::string& filename, const std::string& animationName = "");
    bool initWithFile(const std::string& filename, const std::string& animationName);
    bool init(const Animation3DData& data);
    // In seconds.
    float getDuration() const { return _data.duration; }
    const Animation3DData& getData() const { return _data; }

    // A bone's pose at `time` seconds along its curve: the parts the curve
    // has, read at the quality.
    struct Pose {
        bool hasTranslation = false;
        bool hasRotation = false;
        bool hasScale = false;
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
    };
    static Pose evaluate(const Animation3DCurveData& curve, float time, Animate3DQuality quality);

protected:
    Animation3DData _data;
};
DUROZ_REF_AT_OFFSET_ZERO(Animation3D);

// Plays an animation on a 3D sprite, over the animation's time range (or a
// part of it given in seconds or frames): every bone of the sprite's
// skeleton that the animation has a curve for by name takes the curve's
// pose, by the weight. It runs as an interval action of that range's length
// divided by its speed, backwards for a speed below 0 (reverse gives that),
// and leaves the bones at the pose it ended on. Started on a sprite that
// another Animate3D plays, it fades in over the transition time while the
// other fades out and is then done.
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
    // The action's length becomes the original interval over |speed|; a
    // speed of 0 holds the first pose.
    void setSpeed(float speed);
    float getWeight() const { return _weight; }
    void setWeight(float weight) { _weight = weight; }
    // The length of the range played at speed 1, in seconds.
    float getOriginInterval() const { return _originInterval; }
    void setOriginInterval(float interval);
    Animate3DQuality getQuality() const { return _quality; }
    void setQuality(Animate3DQuality quality) { _quality = quality; }
    void setKeyFrameUserInfo(int keyFrame, const ValueMap& userInfo) { _keyFrameUserInfos[keyFrame] = userInfo; }
    const ValueMap* getKeyFrameUserInfo(int keyFrame) const;
    // Forgets that this one plays its sprite, so that the next Animate3D
    // started there does not fade it out.
    void removeFromMap();

    static float getTransitionTime() { return _transitionTime; }
    static void setTransitionTime(float transitionTime);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void update(float time) override;
    Animate3D* clone() const override;
    Animate3D* reverse() const override;

private:
    void setAnimation(Animation3D* animation);
    void bindBones(Node* target);
    void startFadeOut();
    // The weight's share now that fading has run `dt` seconds further.
    float fadeBy(float dt);

    Animation3D* _animation = nullptr;
    float _speed = 1.0f;
    float _weight = 1.0f;
    float _start = 0.0f;
    float _last = 1.0f;
    float _originInterval = 0.0f;
    Animate3DQuality _quality = Animate3DQuality::QUALITY_HIGH;
    std::map<int, ValueMap> _keyFrameUserInfos;
    Vector<Bone3D*> _bones;
    std::vector<const Animation3DCurveData*> _curves;
    float _lastTime = 0.0f;
    float _fadeInLeft = 0.0f;
    float _fadeOutLeft = -1.0f;
    bool _retired = false;
    static float _transitionTime;
};
DUROZ_REF_AT_OFFSET_ZERO(Animate3D);

}  // namespace duroz2d

#pragma once
#include "engine/studio/ArmatureDatas.h"
#include "engine/studio/ProcessBase.h"

namespace durozstudio {

class ArmatureAnimation;
class Bone;

// Plays one bone's part of a movement: at each play position it gives the
// bone the values of its key frames, interpolated linearly from a tweened
// key frame to the next, held from one that does not tween, and reports
// the events of the key frames it passes.
class Tween : public ProcessBase {
public:
    static Tween* create(Bone* bone);
    Tween();
    ~Tween() override;
    virtual bool init(Bone* bone);

    // The bone's frames of the movement; loop is 0 or 1 (the animation keeps
    // the movement's time, the tween follows it). Over the first durationTo
    // frames the bone moves from the pose it had to the movement's.
    virtual void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop,
                      int tweenEasing);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    void setAnimation(ArmatureAnimation* animation) { _animation = animation; }
    ArmatureAnimation* getAnimation() const { return _animation; }
    MovementBoneData* getMovementBoneData() const { return _movementBoneData; }
    Bone* getBone() const { return _bone; }

    // Moves to the play position; wrapped says the movement began a new
    // round since the last position, so the events at its end and start fire.
    void updateToFrame(float frame, bool wrapped);

private:
    void applyFrameValues(float frame);
    void fireEventsBetween(float after, float upTo, float currentFrame);

    Bone* _bone = nullptr;                    // the bone owns the tween
    ArmatureAnimation* _animation = nullptr;  // the armature owns the animation
    MovementBoneData* _movementBoneData = nullptr;
    float _lastFrame = -1;
    int _lastDisplayIndex = 0;
    bool _hasEvents = false;  // whether any key frame of the bone fires one
    // The pose the bone had when the movement began, and the frames over
    // which it gives way to the movement's (0: none).
    FrameData _fromPose;
    int _blendFrames = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(Tween);

}  // namespace durozstudio

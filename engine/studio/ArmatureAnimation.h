#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/studio/ArmatureDatas.h"
#include "engine/studio/ProcessBase.h"

namespace durozstudio {

class Armature;
class Bone;

enum class MovementEventType : int {
    START = 0,
    COMPLETE = 1,
    LOOP_COMPLETE = 2,
};

// Plays the movements of an armature's animation data at 60 frames a second
// times the speed scale (and the movement's own scale): by name, by index
// in the file's order, or a list in turn. Events are collected while the
// armature updates and reported at the end of its update, in order: a
// movement's start, the frame events its bones pass, its completion (the
// end of a movement that does not loop) or loop completion (each round's end).
class ArmatureAnimation : public ProcessBase {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    // The bone, the event name, the key frame's index and the play position.
    using FrameCallback = std::function<void(Bone*, const std::string&, int, int)>;

    static ArmatureAnimation* create(Armature* armature);
    ArmatureAnimation() = default;
    ~ArmatureAnimation() override;
    virtual bool init(Armature* armature);

    // -1 takes the movement's own duration-to and loop; another loop value
    // loops when not 0. An unknown name plays nothing (logged).
    virtual void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    // Each movement once, in turn; with loop the list starts over.
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1,
                               bool loop = true);
    // A frame outside the movement is refused (logged).
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);
    void pause() override;
    void resume() override;
    void stop() override;

    virtual void setSpeedScale(float speedScale) { _speedScale = speedScale; }
    virtual float getSpeedScale() const { return _speedScale; }

    void setAnimationData(AnimationData* data);
    AnimationData* getAnimationData() const { return _animationData; }
    MovementData* getMovementData() const { return _movementData; }
    ssize_t getMovementCount() const;
    // The movement playing or last played; "" before any.
    std::string getCurrentMovementID() const;

    // The engine keeps one of each, in place of the one before.
    void setMovementEventCallFunc(MovementCallback callback) { _movementCallback = std::move(callback); }
    void setFrameEventCallFunc(FrameCallback callback) { _frameCallback = std::move(callback); }

    // One frame step of dt seconds, run by the armature's update.
    void update(float dt);
    // Reports the events collected since the last report.
    void dispatchEvents();
    // Called by the tweens for the key frames with events they pass.
    void frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex, int currentFrameIndex);

private:
    struct Event {
        bool movement;
        MovementEventType type;
        std::string name;
        Bone* bone;
        int originFrame;
        int currentFrame;
    };

    void startMovement(MovementData* movement, int durationTo, bool loop);
    void updateTweens(bool wrapped);
    void movementEvent(MovementEventType type, const std::string& movementID);
    void playNextInList();

    Armature* _armature = nullptr;  // the armature owns its animation
    AnimationData* _animationData = nullptr;
    MovementData* _movementData = nullptr;
    std::string _movementID;
    float _speedScale = 1;
    std::vector<std::string> _movementList;
    bool _movementListLoop = false;
    int _movementListDurationTo = -1;
    size_t _movementIndex = 0;
    bool _onMovementList = false;
    std::vector<Event> _events;
    MovementCallback _movementCallback;
    FrameCallback _frameCallback;
};
DUROZ_REF_AT_OFFSET_ZERO(ArmatureAnimation);

}  // namespace durozstudio

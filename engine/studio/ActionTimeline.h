#pragma once
#include "engine/2d/Action.h"

namespace durozstudio {
namespace timeline {

// A scene's timeline: frames counted at 60 a second, looping over the
// scene's duration once played.
class ActionTimeline : public duroz2d::Action {
public:
    static ActionTimeline* create();

    ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return nullptr; }
    bool isDone() const override { return false; }
    void step(float dt) override;

    void gotoFrameAndPlay(int startIndex);
    void gotoFrameAndPause(int startIndex);
    bool isPlaying() const { return _playing; }
    int getCurrentFrame() const { return _currentFrame; }
    int getDuration() const { return _duration; }
    void setDuration(int frames) { _duration = frames; }
    float getTimeSpeed() const { return _timeSpeed; }
    void setTimeSpeed(float speed) { _timeSpeed = speed; }

private:
    int _duration = 0;
    int _currentFrame = 0;
    float _timeSpeed = 1.0f;
    float _elapsed = 0.0f;
    bool _playing = false;
};

}  // namespace timeline
}  // namespace durozstudio

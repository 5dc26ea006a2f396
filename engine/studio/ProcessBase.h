#pragma once
#include "engine/base/Ref.h"

namespace durozstudio {

// What the tween of a bone and the animation of an armature share: a play
// position in frames that a frame step moves, and whether it plays.
class ProcessBase : public duroz2d::Ref {
public:
    ~ProcessBase() override = default;

    virtual void pause() { _isPause = true; _isPlaying = false; }
    virtual void resume() { _isPause = false; _isPlaying = true; }
    virtual void stop() { _isComplete = true; _isPlaying = false; }

    bool isPause() const { return _isPause; }
    bool isComplete() const { return _isComplete; }
    bool isPlaying() const { return _isPlaying; }
    // The play position, in whole frames.
    int getCurrentFrameIndex() const { return static_cast<int>(_currentFrame); }
    int getRawDuration() const { return _rawDuration; }

protected:
    ProcessBase() = default;

    bool _isPause = false;
    bool _isComplete = false;
    bool _isPlaying = false;
    float _currentFrame = 0;
    int _rawDuration = 0;
    int _durationTween = 0;
    bool _loop = false;
};

}  // namespace durozstudio

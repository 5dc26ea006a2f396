#include "engine/studio/ActionTimeline.h"

namespace durozstudio {
namespace timeline {

ActionTimeline* ActionTimeline::create() {
    auto* timeline = new ActionTimeline();
    timeline->autorelease();
    return timeline;
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create();
    copy->_duration = _duration;
    copy->_timeSpeed = _timeSpeed;
    return copy;
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) {
    _currentFrame = startIndex;
    _elapsed = 0.0f;
    _playing = true;
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    _currentFrame = startIndex;
    _elapsed = 0.0f;
    _playing = false;
}

void ActionTimeline::step(float dt) {
    if (!_playing) {
        return;
    }
    _elapsed += dt * _timeSpeed * 60.0f;
    while (_elapsed >= 1.0f) {
        _elapsed -= 1.0f;
        ++_currentFrame;
        if (_currentFrame > _duration) {
            _currentFrame = 0;
        }
    }
}

}  // namespace timeline
}  // namespace durozstudio

#include "engine/2d/ActionTween.h"

#include "engine/2d/ActionFactory.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace duroz2d {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return createInitialised<ActionTween>(duration, key, from, to);
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _key = key;
    _from = from;
    _to = to;
    return true;
}

ActionTween* ActionTween::clone() const { return create(_duration, _key, _from, _to); }

ActionTween* ActionTween::reverse() const { return create(_duration, _key, _to, _from); }

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delta = _to - _from;
    _delegate = dynamic_cast<ActionTweenDelegate*>(target);
    if (target && !_delegate) {
        log("ActionTween: the target has no tween delegate; nothing changes");
    }
}

void ActionTween::update(float time) {
    if (_delegate) {
        _delegate->updateTweenAction(_to - _delta * (1.0f - time), _key);
    }
}

}  // namespace duroz2d

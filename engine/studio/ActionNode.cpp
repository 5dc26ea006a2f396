#include "engine/studio/ActionNode.h"

#include <algorithm>

#include "engine/2d/ActionInterval.h"

namespace durozstudio {

ActionNode* ActionNode::create() {
    auto* node = new ActionNode();
    node->autorelease();
    return node;
}

ActionNode::~ActionNode() {
    stopAction();
    DUROZ_SAFE_RELEASE(_object);
}

void ActionNode::setObject(duroz2d::Node* node) {
    stopAction();
    DUROZ_SAFE_RETAIN(node);
    DUROZ_SAFE_RELEASE(_object);
    _object = node;
}

void ActionNode::setUnitTime(float unitTime) { _unitTime = unitTime > 0.0f ? unitTime : _unitTime; }

void ActionNode::insertFrame(ActionFrame* frame) {
    if (!frame || frame->getFrameType() < 0 || frame->getFrameType() >= kKeyframeMax) {
        return;
    }
    duroz2d::Vector<ActionFrame*>& frames = _frames[frame->getFrameType()];
    ssize_t at = 0;
    while (at < frames.size() && frames.at(at)->getFrameIndex() <= frame->getFrameIndex()) {
        ++at;
    }
    frames.insert(at, frame);
}

float ActionNode::getTotalTime() const {
    int last = 0;
    for (const auto& frames : _frames) {
        if (!frames.empty()) {
            last = std::max(last, frames.back()->getFrameIndex());
        }
    }
    return static_cast<float>(last) * _unitTime;
}

duroz2d::ActionInterval* ActionNode::makeAction() const {
    duroz2d::Vector<duroz2d::FiniteTimeAction*> kinds;
    for (const auto& frames : _frames) {
        duroz2d::Vector<duroz2d::FiniteTimeAction*> steps;
        ActionFrame* before = nullptr;
        for (ActionFrame* frame : frames) {
            // The first frame holds from the start; each later one moves on
            // from the one before it over the frames between them.
            const int from = before ? before->getFrameIndex() : 0;
            const float duration = static_cast<float>(frame->getFrameIndex() - from) * _unitTime;
            if (!before && duration > 0.0f) {
                steps.pushBack(duroz2d::DelayTime::create(duration));
            }
            duroz2d::ActionInterval* step = before ? frame->getAction(duration, before) : frame->getAction(0.0f);
            if (step) {
                steps.pushBack(step);
            }
            before = frame;
        }
        if (!steps.empty()) {
            kinds.pushBack(steps.size() == 1 ? steps.at(0) : duroz2d::Sequence::create(steps));
        }
    }
    if (kinds.empty()) {
        return nullptr;
    }
    return kinds.size() == 1 ? static_cast<duroz2d::ActionInterval*>(kinds.at(0)) : duroz2d::Spawn::create(kinds);
}

void ActionNode::playAction() {
    stopAction();
    duroz2d::ActionInterval* action = _object ? makeAction() : nullptr;
    if (!action) {
        return;
    }
    _running = action;
    _running->retain();
    _object->runAction(action);
}

void ActionNode::stopAction() {
    if (_running) {
        if (_object && !_running->isDone()) {
            _object->stopAction(_running);
        }
        DUROZ_SAFE_RELEASE_NULL(_running);
    }
}

bool ActionNode::isActionDoneOnce() const { return !_running || _running->isDone(); }

void ActionNode::updateActionToTimeLine(float time) {
    duroz2d::ActionInterval* action = _object ? makeAction() : nullptr;
    if (!action) {
        return;
    }
    stopAction();
    action->startWithTarget(_object);
    const float duration = action->getDuration();
    action->update(duration > 0.0f ? std::min(std::max(time / duration, 0.0f), 1.0f) : 1.0f);
}

}  // namespace durozstudio

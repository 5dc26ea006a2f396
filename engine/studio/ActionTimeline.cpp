#include "engine/studio/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

using duroz2d::Node;

namespace durozstudio {
namespace timeline {

// ---- Timeline

Timeline* Timeline::create() {
    auto* timeline = new Timeline();
    timeline->autorelease();
    return timeline;
}

Timeline::~Timeline() {
    for (Frame* frame : _frames) {
        frame->setTimeline(nullptr);
    }
}

void Timeline::addFrame(Frame* frame) {
    if (!frame) {
        return;
    }
    _frames.pushBack(frame);
    frame->setTimeline(this);
    frame->setNode(_node);
    _currentKey = -1;
}

void Timeline::insertFrame(Frame* frame, int index) {
    if (!frame || index < 0 || index > static_cast<int>(_frames.size())) {
        return;
    }
    _frames.insert(index, frame);
    frame->setTimeline(this);
    frame->setNode(_node);
    _currentKey = -1;
}

void Timeline::removeFrame(Frame* frame) {
    if (!frame || !_frames.contains(frame)) {
        return;
    }
    frame->setTimeline(nullptr);
    frame->setNode(nullptr);
    _frames.eraseObject(frame);
    _currentKey = -1;
}

void Timeline::setNode(Node* node) {
    _node = node;
    for (Frame* frame : _frames) {
        frame->setNode(node);
    }
    _currentKey = -1;
}

Timeline* Timeline::clone() {
    Timeline* timeline = create();
    timeline->_actionTag = _actionTag;
    for (Frame* frame : _frames) {
        timeline->addFrame(frame->clone());
    }
    return timeline;
}

int Timeline::keyFrameAt(int frameIndex) const {
    // The last key frame at or before the index; frames are in ascending order.
    int found = -1;
    for (int i = 0; i < static_cast<int>(_frames.size()); ++i) {
        if (static_cast<int>(_frames.at(i)->getFrameIndex()) > frameIndex) {
            break;
        }
        found = i;
    }
    return found;
}

void Timeline::gotoFrame(int frameIndex) { apply(frameIndex, false); }

void Timeline::stepToFrame(int frameIndex) { apply(frameIndex, true); }

void Timeline::apply(int frameIndex, bool fireEvents) {
    if (_frames.empty()) {
        return;
    }
    const int count = static_cast<int>(_frames.size());
    int key = keyFrameAt(frameIndex);
    // Before the first key frame the first one's value holds.
    int shown = key < 0 ? 0 : key;
    if (!fireEvents) {
        // A go-to fires nothing: the frames from here on are still to be
        // reached, the one at this index included.
        _unreachedFrom = frameIndex;
    } else if (frameIndex >= _unreachedFrom) {
        // The frames that act when passed, reached since the last step or
        // go-to, in order: the one stopped on as well.
        for (int i = 0; i < count; ++i) {
            Frame* frame = _frames.at(i);
            int at = static_cast<int>(frame->getFrameIndex());
            if (at >= _unreachedFrom && at <= frameIndex && frame->isEnterWhenPassed()) {
                frame->onEnter(i + 1 < count ? _frames.at(i + 1) : nullptr, at);
            }
        }
        _unreachedFrom = frameIndex + 1;
    }
    Frame* current = _frames.at(shown);
    Frame* next = shown + 1 < count ? _frames.at(shown + 1) : nullptr;
    if (shown != _currentKey) {
        _currentKey = shown;
        if (current->isEnterWhenPassed()) {
            current->Frame::onEnter(next, frameIndex);  // its act came with the frames reached above
        } else {
            current->onEnter(next, frameIndex);
        }
    }
    float percent = 0.0f;
    if (key >= 0 && next) {
        int from = static_cast<int>(current->getFrameIndex());
        int to = static_cast<int>(next->getFrameIndex());
        if (to > from) {
            percent = static_cast<float>(frameIndex - from) / static_cast<float>(to - from);
        }
    }
    current->apply(percent);
}

// ---- ActionTimelineData

ActionTimelineData* ActionTimelineData::create(int actionTag) {
    auto* data = new ActionTimelineData();
    data->init(actionTag);
    data->autorelease();
    return data;
}

bool ActionTimelineData::init(int actionTag) {
    _actionTag = actionTag;
    return true;
}

// ---- ActionTimeline

ActionTimeline* ActionTimeline::create() {
    auto* action = new ActionTimeline();
    action->init();
    action->autorelease();
    return action;
}

ActionTimeline::~ActionTimeline() {
    for (Timeline* timeline : _timelineList) {
        timeline->setActionTimeline(nullptr);
    }
}

bool ActionTimeline::init() { return true; }

void ActionTimeline::play(std::string name, bool loop) {
    auto it = _animationInfos.find(name);
    if (it == _animationInfos.end()) {
        duroz2d::log("ActionTimeline::play: no animation named \"%s\"", name.c_str());
        return;
    }
    gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, it->second.startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, _duration, loop); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    _startFrame = startIndex;
    _endFrame = std::max(startIndex, endIndex);
    _currentFrame = std::min(std::max(currentFrameIndex, _startFrame), _endFrame);
    _position = static_cast<float>(_currentFrame);
    _loop = loop;
    _playing = true;
    goToFrame(_currentFrame);
}

void ActionTimeline::gotoFrameAndPause(int startIndex) {
    _startFrame = _currentFrame = startIndex;
    _position = static_cast<float>(startIndex);
    _playing = false;
    goToFrame(startIndex);
}

void ActionTimeline::pause() { _playing = false; }

void ActionTimeline::resume() { _playing = true; }

void ActionTimeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < _startFrame || frameIndex > _endFrame) {
        duroz2d::log("ActionTimeline::setCurrentFrame: frame %d is outside %d to %d", frameIndex, _startFrame,
                     _endFrame);
        return;
    }
    _currentFrame = frameIndex;
    _position = static_cast<float>(frameIndex);
    goToFrame(frameIndex);
}

void ActionTimeline::addTimeline(Timeline* timeline) {
    if (!timeline || _timelineList.contains(timeline)) {
        return;
    }
    _timelineList.pushBack(timeline);
    _timelineMap[timeline->getActionTag()].push_back(timeline);
    timeline->setActionTimeline(this);
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    if (!timeline || !_timelineList.contains(timeline)) {
        return;
    }
    auto& tagged = _timelineMap[timeline->getActionTag()];
    tagged.erase(std::remove(tagged.begin(), tagged.end(), timeline), tagged.end());
    timeline->setActionTimeline(nullptr);
    _timelineList.eraseObject(timeline);
}

void ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    if (_animationInfos.count(info.name)) {
        duroz2d::log("ActionTimeline::addAnimationInfo: \"%s\" is there already", info.name.c_str());
        return;
    }
    _animationInfos[info.name] = info;
    if (info.clipEndCallBack) {
        addFrameEndCallFunc(info.endIndex, info.name, info.clipEndCallBack);
    }
}

void ActionTimeline::removeAnimationInfo(std::string name) {
    auto it = _animationInfos.find(name);
    if (it == _animationInfos.end()) {
        return;
    }
    removeFrameEndCallFunc(it->second.endIndex, name);
    _animationInfos.erase(it);
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& name) { return _animationInfos.count(name) != 0; }

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) {
    auto it = _animationInfos.find(name);
    return it == _animationInfos.end() ? AnimationInfo() : it->second;
}

void ActionTimeline::setAnimationEndCallFunc(const std::string name, std::function<void()> func) {
    auto it = _animationInfos.find(name);
    if (it == _animationInfos.end()) {
        duroz2d::log("ActionTimeline::setAnimationEndCallFunc: no animation named \"%s\"", name.c_str());
        return;
    }
    it->second.clipEndCallBack = func;
    addFrameEndCallFunc(it->second.endIndex, name, std::move(func));
}

void ActionTimeline::addFrameEndCallFunc(int frameIndex, const std::string& funcKey, std::function<void()> func) {
    if (!func) {
        // An empty callback would only be skipped later: keep none.
        removeFrameEndCallFunc(frameIndex, funcKey);
        return;
    }
    _frameEndCallFuncs[frameIndex][funcKey] = std::move(func);
}

void ActionTimeline::removeFrameEndCallFunc(int frameIndex, const std::string& funcKey) {
    auto it = _frameEndCallFuncs.find(frameIndex);
    if (it != _frameEndCallFuncs.end()) {
        it->second.erase(funcKey);
        if (it->second.empty()) {
            _frameEndCallFuncs.erase(it);
        }
    }
}

void ActionTimeline::removeFrameEndCallFuncs(int frameIndex) { _frameEndCallFuncs.erase(frameIndex); }

void ActionTimeline::clearFrameEndCallFuncs() { _frameEndCallFuncs.clear(); }

void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (_frameEventListener && frame) {
        // A copy: the listener may replace itself.
        FrameEventCallFunc listener = _frameEventListener;
        listener(frame);
    }
}

void ActionTimeline::emitFrameEndCallFuncs(int frameIndex) {
    auto it = _frameEndCallFuncs.find(frameIndex);
    if (it == _frameEndCallFuncs.end()) {
        return;
    }
    // Copies: a callback may add or remove callbacks.
    std::vector<std::function<void()>> calls;
    for (auto& entry : it->second) {
        calls.push_back(entry.second);
    }
    for (auto& call : calls) {
        if (call) {
            call();
        }
    }
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create();
    copy->_duration = _duration;
    copy->_timeSpeed = _timeSpeed;
    for (Timeline* timeline : _timelineList) {
        copy->addTimeline(timeline->clone());
    }
    for (const auto& entry : _animationInfos) {
        copy->addAnimationInfo(entry.second);
    }
    return copy;
}

void ActionTimeline::bindTimelines(Node* node) {
    if (auto* data = dynamic_cast<ActionTimelineData*>(node->getUserObject())) {
        auto it = _timelineMap.find(data->getActionTag());
        if (it != _timelineMap.end()) {
            for (Timeline* timeline : it->second) {
                timeline->setNode(node);
            }
        }
    }
    for (Node* child : node->getChildren()) {
        bindTimelines(child);
    }
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (!target) {
        return;
    }
    bindTimelines(target);
    goToFrame(_currentFrame);
}

void ActionTimeline::goToFrame(int frameIndex) {
    for (Timeline* timeline : _timelineList) {
        timeline->gotoFrame(frameIndex);
    }
}

void ActionTimeline::stepToFrame(int frameIndex) {
    for (Timeline* timeline : _timelineList) {
        timeline->stepToFrame(frameIndex);
    }
}

void ActionTimeline::step(float delta) {
    if (!_playing) {
        return;
    }
    this->retain();  // a callback may remove the action
    const int before = _currentFrame;
    _position += delta * 60.0f * _timeSpeed;
    int reached = static_cast<int>(std::floor(_position));
    bool atEnd = reached >= _endFrame;
    int shown = atEnd ? _endFrame : reached;
    if (shown != before) {
        _currentFrame = shown;
        stepToFrame(shown);
        for (int frame = before + 1; frame <= shown; ++frame) {
            emitFrameEndCallFuncs(frame);
        }
    }
    if (atEnd && _playing) {
        if (_lastFrameListener) {
            std::function<void()> listener = _lastFrameListener;
            listener();
        }
        if (_loop) {
            // Start over, carrying the part of the step beyond the end.
            const int span = _endFrame - _startFrame;
            float beyond = _position - static_cast<float>(_endFrame);
            _position = static_cast<float>(_startFrame) + (span > 0 ? std::fmod(beyond, static_cast<float>(span)) : 0.0f);
            _currentFrame = static_cast<int>(std::floor(_position));
            // The new pass reaches the frames that the carried part passes.
            goToFrame(_startFrame);
            if (_currentFrame != _startFrame) {
                stepToFrame(_currentFrame);
            }
        } else {
            _playing = false;
            _position = static_cast<float>(_endFrame);
        }
    }
    this->release();
}

void ActionTimeline::start() { gotoFrameAndPlay(0); }

void ActionTimeline::stop() { _playing = false; }

// ---- ActionTimelineNode

ActionTimelineNode* ActionTimelineNode::create(Node* root, ActionTimeline* action) {
    auto* node = new ActionTimelineNode();
    if (!node->init(root, action)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ActionTimelineNode::~ActionTimelineNode() {
    DUROZ_SAFE_RELEASE(_root);
    DUROZ_SAFE_RELEASE(_action);
}

bool ActionTimelineNode::init(Node* root, ActionTimeline* action) {
    if (!Node::init()) {
        return false;
    }
    setRoot(root);
    setActionTimeline(action);
    return true;
}

void ActionTimelineNode::setRoot(Node* root) {
    if (root == _root) {
        return;
    }
    if (_root) {
        _root->removeFromParent();
        _root->release();
    }
    _root = root;
    if (_root) {
        _root->retain();
        addChild(_root);
    }
    runOnRoot();
}

void ActionTimelineNode::setActionTimeline(ActionTimeline* action) {
    if (action == _action) {
        return;
    }
    if (_action && _root) {
        _root->stopAction(_action);
    }
    DUROZ_SAFE_RETAIN(action);
    DUROZ_SAFE_RELEASE(_action);
    _action = action;
    runOnRoot();
}

void ActionTimelineNode::runOnRoot() {
    if (_root && _action && _action->getTarget() != _root) {
        _root->runAction(_action);
    }
}

}  // namespace timeline
}  // namespace durozstudio

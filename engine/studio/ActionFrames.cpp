#include "engine/studio/ActionFrames.h"

#include <algorithm>

#include "engine/2d/ActionEase.h"
#include "engine/2d/Director.h"
#include "engine/2d/TweenFunction.h"
#include "engine/base/Scheduler.h"
#include "engine/studio/ActionNode.h"

using duroz2d::ActionInterval;

namespace durozstudio {

// ---- frames

ActionInterval* ActionFrame::getAction(float duration) { return nullptr; }

ActionInterval* ActionFrame::getAction(float duration, ActionFrame* srcFrame) { return getAction(duration); }

ActionInterval* ActionFrame::getEasingAction(ActionInterval* action) {
    using namespace duroz2d;
    // Easing types are the tween curves' numbers (engine/2d/TweenFunction.h);
    // 0 is linear: no ease.
    if (!action) {
        return nullptr;
    }
    switch (_easingType) {
    case tweenfunc::CUSTOM_EASING: {
        // The editor's control points: the y of the two inner points.
        EaseBezierAction* bezier = EaseBezierAction::create(action);
        if (bezier && _parameter.size() >= 8) {
            bezier->setBezierParamer(_parameter[1], _parameter[3], _parameter[5], _parameter[7]);
        }
        return bezier;
    }
    case tweenfunc::Sine_EaseIn: return EaseSineIn::create(action);
    case tweenfunc::Sine_EaseOut: return EaseSineOut::create(action);
    case tweenfunc::Sine_EaseInOut: return EaseSineInOut::create(action);
    case tweenfunc::Quad_EaseIn: return EaseQuadraticActionIn::create(action);
    case tweenfunc::Quad_EaseOut: return EaseQuadraticActionOut::create(action);
    case tweenfunc::Quad_EaseInOut: return EaseQuadraticActionInOut::create(action);
    case tweenfunc::Cubic_EaseIn: return EaseCubicActionIn::create(action);
    case tweenfunc::Cubic_EaseOut: return EaseCubicActionOut::create(action);
    case tweenfunc::Cubic_EaseInOut: return EaseCubicActionInOut::create(action);
    case tweenfunc::Quart_EaseIn: return EaseQuarticActionIn::create(action);
    case tweenfunc::Quart_EaseOut: return EaseQuarticActionOut::create(action);
    case tweenfunc::Quart_EaseInOut: return EaseQuarticActionInOut::create(action);
    case tweenfunc::Quint_EaseIn: return EaseQuinticActionIn::create(action);
    case tweenfunc::Quint_EaseOut: return EaseQuinticActionOut::create(action);
    case tweenfunc::Quint_EaseInOut: return EaseQuinticActionInOut::create(action);
    case tweenfunc::Expo_EaseIn: return EaseExponentialIn::create(action);
    case tweenfunc::Expo_EaseOut: return EaseExponentialOut::create(action);
    case tweenfunc::Expo_EaseInOut: return EaseExponentialInOut::create(action);
    case tweenfunc::Circ_EaseIn: return EaseCircleActionIn::create(action);
    case tweenfunc::Circ_EaseOut: return EaseCircleActionOut::create(action);
    case tweenfunc::Circ_EaseInOut: return EaseCircleActionInOut::create(action);
    case tweenfunc::Elastic_EaseIn: return EaseElasticIn::create(action, period());
    case tweenfunc::Elastic_EaseOut: return EaseElasticOut::create(action, period());
    case tweenfunc::Elastic_EaseInOut: return EaseElasticInOut::create(action, period());
    case tweenfunc::Back_EaseIn: return EaseBackIn::create(action);
    case tweenfunc::Back_EaseOut: return EaseBackOut::create(action);
    case tweenfunc::Back_EaseInOut: return EaseBackInOut::create(action);
    case tweenfunc::Bounce_EaseIn: return EaseBounceIn::create(action);
    case tweenfunc::Bounce_EaseOut: return EaseBounceOut::create(action);
    case tweenfunc::Bounce_EaseInOut: return EaseBounceInOut::create(action);
    default: return action;
    }
}

float ActionFrame::period() const { return _parameter.empty() ? 0.3f : _parameter[0]; }

ActionMoveFrame::ActionMoveFrame() { _frameType = kKeyframeMove; }

ActionInterval* ActionMoveFrame::getAction(float duration) {
    return getEasingAction(duroz2d::MoveTo::create(duration, _position));
}

ActionScaleFrame::ActionScaleFrame() { _frameType = kKeyframeScale; }

ActionInterval* ActionScaleFrame::getAction(float duration) {
    return getEasingAction(duroz2d::ScaleTo::create(duration, _scaleX, _scaleY));
}

ActionRotationFrame::ActionRotationFrame() { _frameType = kKeyframeRotate; }

ActionInterval* ActionRotationFrame::getAction(float duration) {
    return getEasingAction(duroz2d::RotateTo::create(duration, _rotation));
}

ActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* srcFrame) {
    // From the source frame's rotation when it is one: the same target value.
    return getAction(duration);
}

ActionFadeFrame::ActionFadeFrame() { _frameType = kKeyframeFade; }

ActionInterval* ActionFadeFrame::getAction(float duration) {
    int opacity = _opacity < 0 ? 0 : _opacity > 255 ? 255 : _opacity;
    return getEasingAction(duroz2d::FadeTo::create(duration, static_cast<GLubyte>(opacity)));
}

ActionTintFrame::ActionTintFrame() { _frameType = kKeyframeTint; }

ActionInterval* ActionTintFrame::getAction(float duration) {
    return getEasingAction(duroz2d::TintTo::create(duration, _color.r, _color.g, _color.b));
}

// ---- ActionObject

ActionObject::~ActionObject() {
    scheduleUpdates(false);
    stopNodes();
    for (ActionNode* node : _nodes) {
        node->release();
    }
    DUROZ_SAFE_RELEASE(_callback);
}

void ActionObject::setUnitTime(float fTime) {
    _unitTime = fTime;
    for (ActionNode* node : _nodes) {
        node->setUnitTime(fTime);
    }
    recountTotalTime();
}

void ActionObject::addActionNode(ActionNode* node) {
    if (!node || std::find(_nodes.begin(), _nodes.end(), node) != _nodes.end()) {
        return;
    }
    node->retain();
    node->setUnitTime(_unitTime);
    _nodes.push_back(node);
    recountTotalTime();
}

void ActionObject::removeActionNode(ActionNode* node) {
    auto at = std::find(_nodes.begin(), _nodes.end(), node);
    if (!node || at == _nodes.end()) {
        return;
    }
    node->stopAction();
    _nodes.erase(at);
    node->release();
    recountTotalTime();
}

void ActionObject::recountTotalTime() {
    _totalTime = 0.0f;
    for (ActionNode* node : _nodes) {
        _totalTime = std::max(_totalTime, node->getTotalTime());
    }
}

void ActionObject::stopNodes() {
    for (ActionNode* node : _nodes) {
        node->stopAction();
    }
}

void ActionObject::scheduleUpdates(bool on) {
    if (on == _scheduled) {
        return;
    }
    _scheduled = on;
    duroz2d::Scheduler* scheduler = duroz2d::Director::getInstance()->getScheduler();
    if (on) {
        scheduler->schedule([this](float dt) { simulationActionUpdate(dt); }, this, 0.0f, false, "ActionObject");
    } else {
        scheduler->unschedule("ActionObject", this);
    }
}

void ActionObject::play() {
    stopNodes();
    _playing = true;
    _pause = false;
    _currentTime = 0.0f;
    for (ActionNode* node : _nodes) {
        node->playAction();
    }
    scheduleUpdates(true);
}

void ActionObject::play(duroz2d::CallFunc* func) {
    DUROZ_SAFE_RETAIN(func);
    DUROZ_SAFE_RELEASE(_callback);
    _callback = func;
    play();
}

void ActionObject::pause() {
    _pause = true;
    stopNodes();
    scheduleUpdates(false);
}

void ActionObject::stop() {
    _playing = false;
    _pause = false;
    _currentTime = 0.0f;
    stopNodes();
    scheduleUpdates(false);
}

void ActionObject::updateToFrameByTime(float fTime) {
    _currentTime = fTime;
    for (ActionNode* node : _nodes) {
        node->updateActionToTimeLine(fTime);
    }
}

void ActionObject::simulationActionUpdate(float dt) {
    if (!_playing || _pause) {
        return;
    }
    _currentTime += dt;
    if (_currentTime < _totalTime) {
        return;
    }
    if (_loop) {
        _currentTime = 0.0f;
        for (ActionNode* node : _nodes) {
            node->playAction();
        }
        return;
    }
    _playing = false;
    scheduleUpdates(false);
    if (_callback) {
        duroz2d::CallFunc* callback = _callback;
        _callback = nullptr;
        callback->execute();
        callback->release();
    }
}

// ---- ActionManagerEx

namespace {
ActionManagerEx* g_manager = nullptr;
}

ActionManagerEx* ActionManagerEx::getInstance() {
    if (!g_manager) {
        g_manager = new ActionManagerEx();
    }
    return g_manager;
}

void ActionManagerEx::destroyInstance() { DUROZ_SAFE_RELEASE_NULL(g_manager); }

ActionManagerEx::~ActionManagerEx() { releaseActions(); }

void ActionManagerEx::addActionObject(const char* jsonName, ActionObject* action) {
    if (!jsonName || !action) {
        return;
    }
    // A file read again brings its actions anew: one of a name replaces the
    // one it had.
    duroz2d::Vector<ActionObject*>& actions = _actionDic[jsonName];
    for (ssize_t i = 0; i < actions.size(); ++i) {
        if (std::string(actions.at(i)->getName()) == action->getName()) {
            actions.at(i)->stop();
            actions.replace(i, action);
            return;
        }
    }
    actions.pushBack(action);
}

ActionObject* ActionManagerEx::getActionByName(const char* jsonName, const char* actionName) {
    if (!jsonName || !actionName) {
        return nullptr;
    }
    std::string file(jsonName);
    auto slash = file.find_last_of('/');
    auto it = _actionDic.find(file);
    if (it == _actionDic.end() && slash != std::string::npos) {
        it = _actionDic.find(file.substr(slash + 1));
    }
    if (it == _actionDic.end()) {
        return nullptr;
    }
    for (ActionObject* action : it->second) {
        if (std::string(action->getName()) == actionName) {
            return action;
        }
    }
    return nullptr;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) {
        action->play();
    }
    return action;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName,
                                                duroz2d::CallFunc* func) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) {
        action->play(func);
    }
    return action;
}

ActionObject* ActionManagerEx::stopActionByName(const char* jsonName, const char* actionName) {
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action) {
        action->stop();
    }
    return action;
}

void ActionManagerEx::releaseActions() {
    for (auto& entry : _actionDic) {
        for (ActionObject* action : entry.second) {
            action->stop();
        }
    }
    _actionDic.clear();
}

}  // namespace durozstudio

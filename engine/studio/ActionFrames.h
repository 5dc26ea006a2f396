#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/2d/ActionInterval.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace duroz2d {
class Node;
}

namespace durozstudio {

class ActionNode;

enum FrameType { kKeyframeMove = 0, kKeyframeScale, kKeyframeRotate, kKeyframeTint, kKeyframeFade, kKeyframeMax };

// A key frame of the editor's older UI actions: its kind, index, time and
// easing; each kind gives the engine action that moves a node to its value.
class ActionFrame : public duroz2d::Ref {
public:
    ActionFrame() = default;
    ~ActionFrame() override = default;

    void setFrameIndex(int index) { _frameIndex = index; }
    int getFrameIndex() { return _frameIndex; }
    void setFrameTime(float fTime) { _time = fTime; }
    float getFrameTime() { return _time; }
    void setFrameType(int frameType) { _frameType = frameType; }
    int getFrameType() { return _frameType; }
    void setEasingType(int easingType) { _easingType = easingType; }
    int getEasingType() { return _easingType; }
    void setEasingParameter(std::vector<float>& parameter) { _parameter = parameter; }

    // The action over `duration` to the frame's value; null for a frame
    // of no kind. The easing type is a tween curve's number: 0 (and a
    // number of no curve) runs the action without an ease, -1 through a
    // Bezier of the easing parameters, any other in the curve's ease.
    virtual duroz2d::ActionInterval* getAction(float duration);
    virtual duroz2d::ActionInterval* getAction(float duration, ActionFrame* srcFrame);

protected:
    duroz2d::ActionInterval* getEasingAction(duroz2d::ActionInterval* action);
    float period() const;  // of the elastic curves: the first parameter

    int _frameType = kKeyframeMax;
    int _easingType = 0;
    int _frameIndex = 0;
    float _time = 0.0f;
    std::vector<float> _parameter;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionFrame);

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame();
    void setPosition(duroz2d::Vec2 pos) { _position = pos; }
    duroz2d::Vec2 getPosition() { return _position; }
    using ActionFrame::getAction;
    duroz2d::ActionInterval* getAction(float duration) override;

private:
    duroz2d::Vec2 _position;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionMoveFrame);

class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame();
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() { return _scaleY; }
    using ActionFrame::getAction;
    duroz2d::ActionInterval* getAction(float duration) override;

private:
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionScaleFrame);

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame();
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() { return _rotation; }
    duroz2d::ActionInterval* getAction(float duration) override;
    duroz2d::ActionInterval* getAction(float duration, ActionFrame* srcFrame) override;

private:
    float _rotation = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionRotationFrame);

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame();
    void setOpacity(int opacity) { _opacity = opacity; }
    int getOpacity() { return _opacity; }
    using ActionFrame::getAction;
    duroz2d::ActionInterval* getAction(float duration) override;

private:
    int _opacity = 255;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionFadeFrame);

class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame();
    void setColor(duroz2d::Color3B ccolor) { _color = ccolor; }
    duroz2d::Color3B getColor() { return _color; }
    using ActionFrame::getAction;
    duroz2d::ActionInterval* getAction(float duration) override;

private:
    duroz2d::Color3B _color = duroz2d::Color3B::WHITE;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionTintFrame);

// A named UI action: the key frames of the widgets it moves, played on them
// all at once; it counts its own time each frame while it plays.
class ActionObject : public duroz2d::Ref {
public:
    ActionObject() = default;
    ~ActionObject() override;

    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() { return _name.c_str(); }
    void setLoop(bool bLoop) { _loop = bLoop; }
    bool getLoop() { return _loop; }
    // The time of one frame, for every node's frames.
    void setUnitTime(float fTime);
    float getUnitTime() { return _unitTime; }
    void setCurrentTime(float fTime) { _currentTime = fTime; }
    float getCurrentTime() { return _currentTime; }
    // The time of the last frame of any node.
    float getTotalTime() { return _totalTime; }
    bool isPlaying() { return _playing; }

    // Retained; null nodes are ignored.
    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);

    // Plays every node's frames from the start.
    void play();
    // Plays, then runs `func` when done (retained until then).
    void play(duroz2d::CallFunc* func);
    // Leaves the widgets where they are and stops counting time.
    void pause();
    void stop();
    // Puts the widgets where the frames have them at the time.
    void updateToFrameByTime(float fTime);
    void simulationActionUpdate(float dt);

private:
    void recountTotalTime();
    void stopNodes();
    void scheduleUpdates(bool on);

    std::string _name;
    bool _loop = false;
    bool _playing = false;
    bool _pause = false;
    bool _scheduled = false;
    float _unitTime = 0.1f;
    float _currentTime = 0.0f;
    float _totalTime = 0.0f;
    std::vector<ActionNode*> _nodes;  // retained
    duroz2d::CallFunc* _callback = nullptr;  // retained
};
DUROZ_REF_AT_OFFSET_ZERO(ActionObject);

// The UI actions by file and name.
class ActionManagerEx : public duroz2d::Ref {
public:
    static ActionManagerEx* getInstance();
    static void destroyInstance();

    ActionManagerEx() = default;
    ~ActionManagerEx() override;

    // A GUI file's actions, under the file's name as it was read.
    void addActionObject(const char* jsonName, ActionObject* action);
    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    ActionObject* playActionByName(const char* jsonName, const char* actionName, duroz2d::CallFunc* func);
    ActionObject* stopActionByName(const char* jsonName, const char* actionName);
    void releaseActions();
    int getStudioVersionNumber() const { return _studioVersionNumber; }

private:
    std::unordered_map<std::string, duroz2d::Vector<ActionObject*>> _actionDic;
    int _studioVersionNumber = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionManagerEx);

}  // namespace durozstudio

#pragma once
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Vector.h"
#include "engine/studio/Frame.h"

namespace durozstudio {
namespace timeline {

class ActionTimeline;

// One animated track: the key frames, in ascending frame index, of the
// node whose ActionTimelineData carries the track's action tag.
class Timeline : public duroz2d::Ref {
public:
    static Timeline* create();
    Timeline() = default;
    ~Timeline() override;

    // Applies the frame at the index without firing any event.
    virtual void gotoFrame(int frameIndex);
    // Moves to the index as playing does: the key frames reached, and the
    // event frames passed, since the last step take effect.
    virtual void stepToFrame(int frameIndex);

    virtual const duroz2d::Vector<Frame*>& getFrames() const { return _frames; }
    virtual void addFrame(Frame* frame);
    virtual void insertFrame(Frame* frame, int index);
    virtual void removeFrame(Frame* frame);

    virtual void setActionTag(int tag) { _actionTag = tag; }
    virtual int getActionTag() const { return _actionTag; }
    // The node every frame applies to (not retained).
    virtual void setNode(duroz2d::Node* node);
    virtual duroz2d::Node* getNode() const { return _node; }
    // The action that plays the track (not retained: it holds the track).
    virtual void setActionTimeline(ActionTimeline* action) { _actionTimeline = action; }
    virtual ActionTimeline* getActionTimeline() const { return _actionTimeline; }

    virtual Timeline* clone();

protected:
    void apply(int frameIndex, bool fireEvents);
    int keyFrameAt(int frameIndex) const;  // index into _frames; -1 before the first

    duroz2d::Vector<Frame*> _frames;
    int _actionTag = 0;
    duroz2d::Node* _node = nullptr;
    ActionTimeline* _actionTimeline = nullptr;
    int _currentKey = -1;  // the key frame entered last
    int _unreachedFrom = 0;  // the first frame index playback has not reached since the last go-to
};
DUROZ_REF_AT_OFFSET_ZERO(Timeline);

// A named range of frames of an action timeline.
struct AnimationInfo {
    AnimationInfo() = default;
    AnimationInfo(const std::string& otherName, int otherStart, int otherEnd)
        : name(otherName), startIndex(otherStart), endIndex(otherEnd) {}

    std::string name;
    int startIndex = 0;
    int endIndex = 0;
    std::function<void()> clipEndCallBack;
};

// The node data that names the action tag of a node's timelines.
class ActionTimelineData : public duroz2d::Ref {
public:
    static ActionTimelineData* create(int actionTag);
    ActionTimelineData() = default;
    virtual bool init(int actionTag);
    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }

protected:
    int _actionTag = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionTimelineData);

// The action that plays timelines on a node tree: each director frame
// moves the play position by dt x 60 x the time speed frames between the
// start and the end frame, stopping at the end or starting over when
// looping. An action timeline never finishes by itself.
class ActionTimeline : public duroz2d::Action, public duroz2d::PlayableProtocol {
public:
    using FrameEventCallFunc = std::function<void(Frame*)>;

    static ActionTimeline* create();
    ActionTimeline() = default;
    ~ActionTimeline() override;

    virtual bool init();

    virtual void play(std::string animationName, bool loop);
    virtual void gotoFrameAndPlay(int startIndex);
    virtual void gotoFrameAndPlay(int startIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    virtual void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    // Applies the frame at once and holds there.
    virtual void gotoFrameAndPause(int startIndex);
    virtual void pause();
    virtual void resume();
    virtual bool isPlaying() const { return _playing; }

    virtual void setTimeSpeed(float speed) { _timeSpeed = speed; }
    virtual float getTimeSpeed() const { return _timeSpeed; }
    virtual void setDuration(int duration) { _duration = duration; }
    virtual int getDuration() const { return _duration; }
    virtual int getStartFrame() const { return _startFrame; }
    virtual int getEndFrame() const { return _endFrame; }
    virtual void setCurrentFrame(int frameIndex);
    virtual int getCurrentFrame() const { return _currentFrame; }
    bool isLoop() const { return _loop; }

    virtual void addTimeline(Timeline* timeline);
    virtual void removeTimeline(Timeline* timeline);
    virtual const duroz2d::Vector<Timeline*>& getTimelines() const { return _timelineList; }

    virtual void addAnimationInfo(const AnimationInfo& animationInfo);
    virtual void removeAnimationInfo(std::string animationName);
    virtual bool IsAnimationInfoExists(const std::string& animationName);
    // The named range; an empty one for an unknown name.
    virtual AnimationInfo getAnimationInfo(const std::string& animationName);
    // Called when the play position reaches the named animation's end.
    virtual void setAnimationEndCallFunc(const std::string animationName, std::function<void()> func);

    virtual void setFrameEventCallFunc(FrameEventCallFunc listener) { _frameEventListener = std::move(listener); }
    virtual void clearFrameEventCallFunc() { _frameEventListener = nullptr; }
    virtual void setLastFrameCallFunc(std::function<void()> listener) { _lastFrameListener = std::move(listener); }
    virtual void clearLastFrameCallFunc() { _lastFrameListener = nullptr; }
    virtual void addFrameEndCallFunc(int frameIndex, const std::string& funcKey, std::function<void()> func);
    virtual void removeFrameEndCallFunc(int frameIndex, const std::string& funcKey);
    virtual void removeFrameEndCallFuncs(int frameIndex);
    virtual void clearFrameEndCallFuncs();

    // An event frame of one of the timelines was reached.
    virtual void emitFrameEvent(Frame* frame);

    // Action
    ActionTimeline* clone() const override;
    ActionTimeline* reverse() const override { return nullptr; }
    void step(float delta) override;
    // Binds each timeline to the node, among the target and its
    // descendants, whose ActionTimelineData has the timeline's tag.
    void startWithTarget(duroz2d::Node* target) override;
    bool isDone() const override { return false; }

    // PlayableProtocol
    void start() override;
    void stop() override;

protected:
    void goToFrame(int frameIndex);
    void stepToFrame(int frameIndex);
    void emitFrameEndCallFuncs(int frameIndex);
    void bindTimelines(duroz2d::Node* node);

    duroz2d::Vector<Timeline*> _timelineList;
    std::unordered_map<int, std::vector<Timeline*>> _timelineMap;  // by action tag
    int _duration = 0;
    float _timeSpeed = 1.0f;
    float _position = 0.0f;  // the play position, in frames
    bool _playing = false;
    bool _loop = false;
    int _currentFrame = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    FrameEventCallFunc _frameEventListener;
    std::function<void()> _lastFrameListener;
    std::map<int, std::map<std::string, std::function<void()>>> _frameEndCallFuncs;
    std::map<std::string, AnimationInfo> _animationInfos;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionTimeline);

// A node that holds a root node and runs its action timeline on it.
class ActionTimelineNode : public duroz2d::Node {
public:
    static ActionTimelineNode* create(duroz2d::Node* root, ActionTimeline* action);
    ActionTimelineNode() = default;
    ~ActionTimelineNode() override;

    using duroz2d::Node::init;
    virtual bool init(duroz2d::Node* root, ActionTimeline* action);
    // Becomes the node's child, in place of the earlier root.
    virtual void setRoot(duroz2d::Node* root);
    virtual duroz2d::Node* getRoot() { return _root; }
    virtual void setActionTimeline(ActionTimeline* action);
    virtual ActionTimeline* getActionTimeline() { return _action; }

protected:
    void runOnRoot();

    duroz2d::Node* _root = nullptr;  // retained
    ActionTimeline* _action = nullptr;  // retained
};
DUROZ_REF_AT_OFFSET_ZERO(ActionTimelineNode);

}  // namespace timeline
}  // namespace durozstudio

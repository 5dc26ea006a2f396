#pragma once
#include "engine/2d/Node.h"
#include "engine/base/Vector.h"
#include "engine/studio/ActionFrames.h"

namespace durozstudio {

// The key frames of one UI action for the widget its action tag names:
// per kind (move, scale, rotation, tint, fade) in frame order, a frame
// lasting from the one before it. The loaders make these: no Lua class
// stands for them.
class ActionNode : public duroz2d::Ref {
public:
    static ActionNode* create();
    ActionNode() = default;
    ~ActionNode() override;

    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    // The widget the frames move; retained.
    void setObject(duroz2d::Node* node);
    duroz2d::Node* getActionNode() const { return _object; }
    void setUnitTime(float unitTime);
    float getUnitTime() const { return _unitTime; }

    // Kept among the frames of its kind by frame index; retained.
    void insertFrame(ActionFrame* frame);
    // The last frame's time.
    float getTotalTime() const;

    // Runs the frames on the widget from their start.
    void playAction();
    void stopAction();
    // True once a played action has run to its end (or none runs).
    bool isActionDoneOnce() const;
    // Puts the widget where the frames have it at the time.
    void updateActionToTimeLine(float time);

private:
    // The kinds' frames side by side as one action; null without frames.
    duroz2d::ActionInterval* makeAction() const;

    int _actionTag = 0;
    float _unitTime = 0.1f;
    duroz2d::Node* _object = nullptr;
    duroz2d::Vector<ActionFrame*> _frames[kKeyframeMax];
    duroz2d::Action* _running = nullptr;  // retained
};
DUROZ_REF_AT_OFFSET_ZERO(ActionNode);

}  // namespace durozstudio

#pragma once
#include <string>

#include "engine/2d/Action.h"

namespace duroz2d {

class Node;

// The studio editor's scene loader, as far as the simulator's project start
// needs it: a node tree from a ".csd" scene source (XML). Binary ".csb"
// scenes are not read yet: createNode answers null for them, with a line.
class CSLoader {
public:
    static CSLoader* getInstance();

    // The scene of a ".csb" file; null, logged, for a missing or unreadable
    // file and for every ".csb" until binary scenes are read.
    static Node* createNode(const std::string& filename);
    // The scene of a ".csd" source: its object tree as nodes with their
    // names, tags, positions, scales, rotations, sizes and visibility; null,
    // logged, for a missing file or one that is no scene source.
    Node* createNodeWithFlatBuffersForSimulator(const std::string& filename);
};

}  // namespace duroz2d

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

class ActionTimelineCache {
public:
    static ActionTimelineCache* getInstance();
    // The timeline of a ".csd" source (its Animation element); null, logged,
    // when the file cannot be read.
    static ActionTimeline* createActionWithFlatBuffersForSimulator(const std::string& fileName);
};

}  // namespace timeline
}  // namespace durozstudio

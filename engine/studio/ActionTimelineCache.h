#pragma once
#include <string>
#include <unordered_map>

#include "engine/studio/ActionTimeline.h"

namespace durozstudio {
namespace timeline {

// The timelines of scene files by file name: each is read once; callers
// get copies, which they may run and change freely.
class ActionTimelineCache {
public:
    static ActionTimelineCache* getInstance();
    static void destroyInstance();
    // A copy of the file's timeline.
    static ActionTimeline* createAction(const std::string& fileName);

    ActionTimelineCache() = default;
    ~ActionTimelineCache();

    void init();
    // Drops every cached timeline, or the one of the file.
    void purge();
    void removeAction(const std::string& fileName);

    ActionTimeline* createActionFromJson(const std::string& fileName);
    ActionTimeline* createActionFromContent(const std::string& fileName, const std::string& content);
    // The cached timeline itself (read when missing).
    ActionTimeline* loadAnimationActionWithFile(const std::string& fileName);
    ActionTimeline* loadAnimationActionWithContent(const std::string& fileName, const std::string& content);
    // The editor's binary export is not read: null and a line.
    ActionTimeline* createActionWithFlatBuffersFile(const std::string& fileName);
    ActionTimeline* loadAnimationActionWithFlatBuffersFile(const std::string& fileName);
    ActionTimeline* createActionWithFlatBuffersForSimulator(const std::string& fileName);

private:
    ActionTimeline* cache(const std::string& fileName, ActionTimeline* action);

    std::unordered_map<std::string, ActionTimeline*> _animationActions;  // retained
};

}  // namespace timeline
}  // namespace durozstudio

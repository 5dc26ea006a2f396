#pragma once
#include <string>

#include "engine/studio/ActionTimeline.h"

namespace durozstudio {
namespace timeline {

// Reads the timelines of scene files for the simulator's project start.
class ActionTimelineCache {
public:
    static ActionTimelineCache* getInstance();
    // The timeline of a ".csd" source (its Animation element); null, logged,
    // when the file cannot be read.
    ActionTimeline* createActionWithFlatBuffersForSimulator(const std::string& fileName);
};

}  // namespace timeline
}  // namespace durozstudio

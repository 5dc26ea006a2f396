#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/ScriptEngineProtocol.h"

namespace duroz2d {
namespace test {

// A script engine that records what the engine hands it.
struct RecordingScriptEngine : public ScriptEngineProtocol {
    std::vector<Ref*> forgotten;
    std::vector<int32_t> eventKinds;
    std::vector<SchedulerScriptData> scheduleEvents;
    // Runs inside each dispatch, for tests that react to an event.
    std::function<void(const ScriptEvent&)> onEvent;

    void forgetObject(Ref* object) override { forgotten.push_back(object); }
    int runString(const char*) override { return 0; }
    int runScriptFile(const char*) override { return 0; }
    int runGlobalFunction(const char*) override { return 0; }
    int dispatchScriptEvent(ScriptEvent* event) override {
        eventKinds.push_back(event->kind);
        if (event->kind == kScheduleEvent) {
            scheduleEvents.push_back(*static_cast<SchedulerScriptData*>(event->data));
        }
        if (onEvent) {
            onEvent(*event);
        }
        return 0;
    }
};

}  // namespace test
}  // namespace duroz2d

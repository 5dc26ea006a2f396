#pragma once
#include <string>
#include <vector>

namespace durozstudio {
class Armature;
class Bone;
}  // namespace durozstudio

namespace duroz2d {

class Event;
class EventMouse;
class Touch;
struct Acceleration;

// What a listener's script callback hands to LuaEngine::handleTypedEvent.
// Built on the callback's own stack; nothing here outlives the call.
struct TypedEventData {
    void* nativeObject;  // the object the handler is filed under
    void* value;         // the type's value record
};

struct AccelerationEventValue {
    Acceleration* acc;
    Event* event;
};

struct KeyboardEventValue {
    int keyCode;
    Event* event;
};

struct TouchEventValue {
    Touch* touch;
    Event* event;
};

struct TouchesEventValue {
    std::vector<Touch*> touches;
    Event* event;
};

struct MouseEventValue {
    EventMouse* event;
};

enum ArmatureEventKind : int {
    kArmatureMovementEvent = 0,
    kArmatureFrameEvent = 1,
    kArmatureAsyncLoadEvent = 2,
};

// The armature callbacks' records; ArmatureHandlerData plays the part of
// TypedEventData for handler type 35.
struct ArmatureEventData {
    int kind;
    void* data;  // the kind's record; for the load progress, the float itself
};

struct ArmatureHandlerData {
    void* nativeObject;
    ArmatureEventData* eventData;
};

struct ArmatureMovementEvent {
    durozstudio::Armature* armature;
    int movementType;
    std::string movementId;
};

struct ArmatureFrameEvent {
    durozstudio::Bone* bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

}  // namespace duroz2d

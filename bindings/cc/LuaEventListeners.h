#pragma once
#include <string>

#include "engine/base/EventListenerAcceleration.h"
#include "engine/base/EventListenerCustom.h"

namespace duroz2d {

// Listeners made with a callback that hands each event to the script
// engine, which calls the Lua function filed under the listener (custom
// events by EVENT_CUSTOM_LISTENER, readings by EVENT_ACCELERATION). The
// caller files the function. Autoreleased; null when init refuses.
class LuaEventListenerCustom {
public:
    static EventListenerCustom* create(const std::string& eventName);
};

class LuaEventListenerAcceleration {
public:
    static EventListenerAcceleration* create();
};

}  // namespace duroz2d

#include "engine/base/EventListener.h"

namespace duroz2d {

bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _type = type;
    _listenerID = listenerID;
    _onEvent = callback;
    return true;
}

}  // namespace duroz2d

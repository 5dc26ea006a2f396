#include "engine/2d/MenuItem.h"

#include "engine/base/ScriptEngineProtocol.h"

namespace duroz2d {

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    item->_callback = callback;
    return initAndAutorelease(item);
}

bool MenuItem::initWithCallback(const Callback& callback) {
    _callback = callback;
    return init();
}

void MenuItem::activate() {
    if (!_enabled) {
        return;
    }
    if (_callback) {
        _callback(this);
    }
    BasicScriptData data(this);
    sendScriptEvent(kMenuClickedEvent, &data);
}

}  // namespace duroz2d

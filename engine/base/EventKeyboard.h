#pragma once
#include "engine/base/Event.h"

namespace duroz2d {

class EventKeyboard : public Event {
public:
    // Numbered as the engine numbers them; scripts see these numbers. Only
    // the keys this system names are listed, any other number passes through.
    // Engine key numbers, which scripts see as they are. Only the keys this
    // system names are listed; any other number passes through unchanged.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_ESCAPE = 6,
        KEY_BACK = KEY_ESCAPE,
        KEY_BACKSPACE = 7,
        KEY_MENU = 18,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed)
        : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};
DUROZ_REF_AT_OFFSET_ZERO(EventKeyboard);

}  // namespace duroz2d

#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Geometry.h"
#include "simulator/player/PlayerServiceProtocol.h"

namespace player {

// Native text entry laid over the GL window: a single-line and a multi-line
// control, shown on request at a rectangle of the window.
class PlayerEditBoxServiceProtocol : public PlayerServiceProtocol {
public:
    virtual void showSingleLineEdit(const duroz2d::Rect& rect) = 0;
    virtual void showMultiLineEdit(const duroz2d::Rect& rect) = 0;
    // Reserved for the services that hide the controls and take their
    // limits; the desktop service gives them no behaviour.
    virtual void hide() = 0;
    virtual void setMaxLength(int32_t length) = 0;
    virtual void setFont(const std::string& faceName, int32_t pointSize) = 0;
    virtual void setFontColor(int32_t color) = 0;
    virtual void setInputFlag(int32_t flag) = 0;
};

}  // namespace player

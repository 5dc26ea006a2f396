#pragma once
#include "simulator/player/PlayerEditBoxServiceProtocol.h"

namespace desktop {
class TextEntry;
class Window;
}  // namespace desktop

namespace player {

// The window's native entry controls over the GL view: hidden until shown
// at a rectangle (truncated to whole pixels) with the focus.
class PlayerEditBoxServiceWin : public PlayerEditBoxServiceProtocol {
public:
    // A null window gives a service that does nothing.
    explicit PlayerEditBoxServiceWin(desktop::Window* window);
    ~PlayerEditBoxServiceWin() override;

    void showSingleLineEdit(const duroz2d::Rect& rect) override;
    void showMultiLineEdit(const duroz2d::Rect& rect) override;
    void hide() override {}
    void setMaxLength(int32_t) override {}
    // The face at the size in points, on the screen's dots per inch.
    void setFont(const std::string& faceName, int32_t pointSize) override;
    void setFontColor(int32_t) override {}
    void setInputFlag(int32_t) override {}

    void releaseFont();
    // Points to the pixel height a font asks for: size * dpi / 72, rounded.
    static int32_t pixelHeightOf(int32_t pointSize, int32_t dotsPerInch);

private:
    desktop::TextEntry* _entry;
    bool _hasFont = false;
};

}  // namespace player

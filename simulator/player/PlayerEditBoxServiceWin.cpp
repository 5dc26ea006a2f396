#include "simulator/player/PlayerEditBoxServiceWin.h"

#include <cstdint>

#include "desktop/TextEntry.h"
#include "desktop/Window.h"
#include "engine/base/Log.h"

namespace player {

namespace {

void showAt(desktop::TextEntry* entry, desktop::TextEntryKind kind, const duroz2d::Rect& rect) {
    if (entry) {
        entry->show(kind, static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                    static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
    }
}

}  // namespace

PlayerEditBoxServiceWin::PlayerEditBoxServiceWin(desktop::Window* window)
    : _entry(window ? &window->textEntry() : nullptr) {}

PlayerEditBoxServiceWin::~PlayerEditBoxServiceWin() {
    releaseFont();
}

void PlayerEditBoxServiceWin::showSingleLineEdit(const duroz2d::Rect& rect) {
    showAt(_entry, desktop::TextEntryKind::SingleLine, rect);
}

void PlayerEditBoxServiceWin::showMultiLineEdit(const duroz2d::Rect& rect) {
    showAt(_entry, desktop::TextEntryKind::MultiLine, rect);
}

int32_t PlayerEditBoxServiceWin::pixelHeightOf(int32_t pointSize, int32_t dotsPerInch) {
    const int64_t product = static_cast<int64_t>(pointSize) * dotsPerInch;
    return static_cast<int32_t>(product >= 0 ? (product + 36) / 72 : (product - 36) / 72);
}

void PlayerEditBoxServiceWin::setFont(const std::string& faceName, int32_t pointSize) {
    releaseFont();
    if (!_entry) {
        return;
    }
    const int32_t height = pixelHeightOf(pointSize, _entry->dotsPerInchY());
    if (!_entry->setFont(faceName, height)) {
        duroz2d::log("PlayerEditBoxServiceWin::setFont() - create HFONT for font \"%s\" failed, error code = 0x%08x",
                     faceName.c_str(), 0u);
        return;
    }
    _hasFont = true;
}

void PlayerEditBoxServiceWin::releaseFont() {
    if (_hasFont && _entry) {
        _entry->clearFont();
    }
    _hasFont = false;
}

}  // namespace player

#pragma once

namespace desktop {

class Screen {
public:
    virtual ~Screen() = default;

    // Horizontal logical dots per inch of the main window's screen, or of the
    // primary screen before there is a window; 0 with no screen at all.
    virtual int logicalDpi() const = 0;
};

}  // namespace desktop

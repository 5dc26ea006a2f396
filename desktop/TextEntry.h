#pragma once
#include <string>

namespace desktop {

enum class TextEntryKind { SingleLine, MultiLine };

// What one entry control shows, in GL-area pixels from its top-left corner.
struct TextEntryState {
    bool visible = false;
    bool focused = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Empty while the control keeps the default font.
    std::string fontFace;
    int fontPixelHeight = 0;
};

// The window's two native text-entry controls, a single-line and a
// multi-line one, laid over the GL area and hidden until shown.
class TextEntry {
public:
    virtual ~TextEntry() = default;

    // Moves the control to the rectangle, shows it and gives it the focus.
    virtual void show(TextEntryKind kind, int x, int y, int width, int height) = 0;
    // Gives both controls the face at that character height in pixels;
    // false, with the controls left on the default font, when there is no
    // such face.
    virtual bool setFont(const std::string& face, int pixelHeight) = 0;
    // Puts both controls back on the default font.
    virtual void clearFont() = 0;
    // The screen's vertical dots per inch.
    virtual int dotsPerInchY() const = 0;
    virtual TextEntryState state(TextEntryKind kind) const = 0;
};

}  // namespace desktop

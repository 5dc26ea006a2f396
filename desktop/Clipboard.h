#pragma once
#include <string>

namespace desktop {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual void setText(const std::string& text) = 0;
    // "" when the clipboard holds no text.
    virtual std::string text() const = 0;
};

}  // namespace desktop

#pragma once
#include <string>

namespace desktop {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

// Modal boxes over the main window.
class MessageBox {
public:
    virtual ~MessageBox() = default;

    // A box that offers a choice asks with a question icon, a plain OK box
    // informs. Closing the box without a choice answers Cancel where the box
    // offers it.
    virtual MessageResult show(const std::string& title, const std::string& text, MessageButtons buttons) = 0;
    // The About box; OK, Esc and the close box all close it.
    virtual void showAbout(const std::string& title, const std::string& text) = 0;
};

}  // namespace desktop

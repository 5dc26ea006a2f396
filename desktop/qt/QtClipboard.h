#pragma once
#include "desktop/Clipboard.h"

namespace desktop {
namespace qt {

class QtClipboard : public Clipboard {
public:
    void setText(const std::string& text) override;
    std::string text() const override;
};

}  // namespace qt
}  // namespace desktop

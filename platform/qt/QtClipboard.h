#pragma once
#include "platform/Clipboard.h"

namespace platform {
namespace qt {

class QtClipboard : public Clipboard {
public:
    void setText(const std::string& text) override;
    std::string text() const override;
};

}  // namespace qt
}  // namespace platform

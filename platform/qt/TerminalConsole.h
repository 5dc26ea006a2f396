#pragma once
#include "platform/Console.h"

namespace platform {
namespace qt {

class TerminalConsole : public Console {
public:
    bool attach() override;
};

}  // namespace qt
}  // namespace platform

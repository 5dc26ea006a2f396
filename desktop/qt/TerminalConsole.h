#pragma once
#include "desktop/Console.h"

namespace desktop {
namespace qt {

class TerminalConsole : public Console {
public:
    bool attach() override;
};

}  // namespace qt
}  // namespace desktop

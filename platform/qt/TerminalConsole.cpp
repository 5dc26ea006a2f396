#include "platform/qt/TerminalConsole.h"

#include <unistd.h>

namespace platform {
namespace qt {

bool TerminalConsole::attach() {
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace qt
}  // namespace platform

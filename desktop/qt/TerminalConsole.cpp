#include "desktop/qt/TerminalConsole.h"

#include <unistd.h>

namespace desktop {
namespace qt {

bool TerminalConsole::attach() {
    return isatty(STDOUT_FILENO) == 1;
}

}  // namespace qt
}  // namespace desktop

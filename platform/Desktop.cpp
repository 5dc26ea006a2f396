#include "platform/Desktop.h"

namespace platform {

namespace {
Desktop* installedDesktop = nullptr;
}

Desktop* Desktop::getInstance() {
    return installedDesktop;
}

void Desktop::setInstance(Desktop* desktop) {
    installedDesktop = desktop;
}

}  // namespace platform

#include "desktop/Desktop.h"

namespace desktop {

namespace {
Desktop* installedDesktop = nullptr;
}

Desktop* Desktop::getInstance() {
    return installedDesktop;
}

void Desktop::setInstance(Desktop* desktop) {
    installedDesktop = desktop;
}

}  // namespace desktop

#include "desktop/fake/FakeDesktop.h"

namespace desktop {
namespace fake {

Window* FakeDesktop::createWindow(const WindowOptions& options) {
    if (window || !windowSucceeds) {
        return nullptr;
    }
    window = std::make_unique<FakeWindow>(options);
    window->makeCurrent();
    return window.get();
}

}  // namespace fake
}  // namespace desktop

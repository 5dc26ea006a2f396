#include "desktop/fake/FakeMenuBar.h"

namespace desktop {
namespace fake {

bool FakeMenuBar::click(const std::string& id) {
    if (!model || !model->contains(id) || !handler) {
        return false;
    }
    handler(id);
    return true;
}

}  // namespace fake
}  // namespace desktop

#include "platform/fake/FakeMenuBar.h"

namespace platform {
namespace fake {

bool FakeMenuBar::click(const std::string& id) {
    if (!model || !model->contains(id) || !handler) {
        return false;
    }
    handler(id);
    return true;
}

}  // namespace fake
}  // namespace platform

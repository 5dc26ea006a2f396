#pragma once
#include <utility>

namespace duroz2d {

// The create functions' shared tail: a refused init gives null, not a
// half-made action.
template <class T, class... Args>
T* createInitialised(Args&&... args) {
    auto* action = new T();
    if (!action->initWithDuration(std::forward<Args>(args)...)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace duroz2d

#pragma once
#include <initializer_list>
#include <utility>

#include "engine/2d/ActionInterval.h"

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

// The actions one after another (a Sequence) or side by side (a Spawn);
// null ones are left out.
template <class Composite>
Composite* composedOf(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            list.pushBack(action);
        }
    }
    return Composite::create(list);
}

inline Sequence* sequenceOf(std::initializer_list<FiniteTimeAction*> actions) { return composedOf<Sequence>(actions); }
inline Spawn* spawnOf(std::initializer_list<FiniteTimeAction*> actions) { return composedOf<Spawn>(actions); }

}  // namespace duroz2d

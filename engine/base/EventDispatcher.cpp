#include "engine/base/EventDispatcher.h"

#include "engine/2d/Node.h"

namespace duroz2d {

template <class Step>
void EventDispatcher::forTargets(Node* target, bool recursive, const Step& step) {
    if (!target) {
        return;
    }
    step(target);
    if (recursive) {
        for (Node* child : target->getChildren()) {
            forTargets(child, true, step);
        }
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) { _pausedTargets.insert(node); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) { _pausedTargets.erase(node); });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) { _pausedTargets.erase(node); });
}

}  // namespace duroz2d

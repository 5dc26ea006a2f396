#pragma once
#include <unordered_set>

#include "engine/base/Ref.h"

namespace duroz2d {

class Node;

// Delivers input and custom events to the listeners of nodes. A node's
// listeners sleep while the node is off the running scene: the node pauses
// them when it leaves, resumes them when it enters and removes them when it
// dies. This class keeps which nodes are paused; the listener bookkeeping
// overrides these operations and calls them.
class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;

    // `recursive` takes the node's whole subtree.
    virtual void pauseEventListenersForTarget(Node* target, bool recursive = false);
    virtual void resumeEventListenersForTarget(Node* target, bool recursive = false);
    virtual void removeEventListenersForTarget(Node* target, bool recursive = false);

    bool isPausedTarget(const Node* target) const { return _pausedTargets.count(target) != 0; }

private:
    template <class Step>
    void forTargets(Node* target, bool recursive, const Step& step);

    std::unordered_set<const Node*> _pausedTargets;
};
DUROZ_REF_AT_OFFSET_ZERO(EventDispatcher);

}  // namespace duroz2d

#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace duroz2d {

class Action;
class Node;

// Runs actions on their target nodes, one step per frame. Each target keeps
// its actions in the order they were added, and the targets step in the
// order they first received an action.
//
// While a target has actions the manager holds a reference to it, and it
// holds one to each action until the action is removed. An action that is
// done after its step is stopped and removed.
//
// Actions and targets may be added, removed, paused and resumed from inside
// an action's step: an action removed during a frame does not step again,
// not even later in that frame, and one added during a frame first steps in
// the next one; a target paused during a frame steps no further in it. A
// target removed while its action steps lives until that step has returned.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target. `paused` applies only to a target that
    // has no actions yet; one that has keeps its state. A null action or
    // target, or an action the target already runs, is refused.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    // Removes the action from the target it was started on.
    void removeAction(Action* action);
    // The first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // Every action of the target that shares a bit with `flags`.
    void removeActionsByFlags(unsigned int flags, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    // The target's actions in the order they were started; empty for a
    // target without any.
    Vector<Action*> getActionsOfTarget(const Node* target) const;
    // Paused actions count too.
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    ssize_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every target that runs; returns them, so that resumeTargets can
    // wake exactly those.
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targets);

    // One frame: every action of every unpaused target steps by dt.
    void update(float dt);

private:
    struct Element;
    using ElementPtr = std::shared_ptr<Element>;

    Element* find(const Node* target) const;
    void removeActionAt(Element* element, ssize_t index);
    // Removes the actions the predicate picks, in order; `firstOnly` stops
    // after the first.
    template <class Pick>
    void removeActionsWhere(Node* target, Pick pick, bool firstOnly);
    void forgetEmptyElement(Element* element);
    void stepElement(const ElementPtr& element, float dt);

    // The elements, in the order their targets first received an action.
    std::vector<ElementPtr> _elements;
    std::unordered_map<const Node*, ElementPtr> _byTarget;
};
DUROZ_REF_AT_OFFSET_ZERO(ActionManager);

}  // namespace duroz2d

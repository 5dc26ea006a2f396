#include "engine/2d/ActionManager.h"

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"

namespace duroz2d {

struct ActionManager::Element {
    Node* target = nullptr;  // retained while the element is listed
    Vector<Action*> actions;
    bool paused = false;
    // Set once the element is no longer listed; a frame that still holds it skips it.
    bool forgotten = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: the action and its target must not be null");
        return;
    }
    Element* element = find(target);
    if (element && element->actions.contains(action)) {
        log("ActionManager::addAction: the action already runs on this target");
        return;
    }
    if (!element) {
        auto created = std::make_shared<Element>();
        created->target = target;
        created->paused = paused;
        target->retain();
        _elements.push_back(created);
        _byTarget[target] = created;
        element = created.get();
    }
    element->actions.pushBack(action);
    action->startWithTarget(target);
}

void ActionManager::forgetEmptyElement(Element* element) {
    if (!element->actions.empty() || element->forgotten) {
        return;
    }
    element->forgotten = true;
    Node* target = element->target;
    ElementPtr keep = _byTarget[target];  // the element outlives its erasure below
    _byTarget.erase(target);
    for (auto it = _elements.begin(); it != _elements.end(); ++it) {
        if (it->get() == element) {
            _elements.erase(it);
            break;
        }
    }
    target->release();
}

void ActionManager::removeActionAt(Element* element, ssize_t index) {
    element->actions.erase(index);
    forgetEmptyElement(element);
}

void ActionManager::removeAllActions() {
    std::vector<ElementPtr> elements = _elements;
    for (const ElementPtr& element : elements) {
        removeAllActionsFromTarget(element->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    element->actions.clear();
    forgetEmptyElement(element);
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Element* element = find(action->getOriginalTarget());
    if (!element) {
        return;
    }
    ssize_t index = element->actions.getIndex(action);
    if (index >= 0) {
        removeActionAt(element, index);
    }
}

template <class Pick>
void ActionManager::removeActionsWhere(Node* target, Pick pick, bool firstOnly) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    ElementPtr keep = _byTarget[target];  // removing the last action forgets the element
    for (ssize_t i = 0; i < element->actions.size();) {
        Action* action = element->actions.at(i);
        if (!pick(action)) {
            ++i;
            continue;
        }
        removeActionAt(element, i);
        if (firstOnly) {
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    DUROZ_ASSERT(tag != Action::INVALID_TAG, "ActionManager::removeActionByTag: invalid tag");
    removeActionsWhere(target, [tag](Action* action) { return action->getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    DUROZ_ASSERT(tag != Action::INVALID_TAG, "ActionManager::removeAllActionsByTag: invalid tag");
    removeActionsWhere(target, [tag](Action* action) { return action->getTag() == tag; }, false);
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target) {
    if (flags == 0) {
        return;
    }
    removeActionsWhere(target, [flags](Action* action) { return (action->getFlags() & flags) != 0; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = find(target)) {
        for (Action* action : element->actions) {
            if (action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

Vector<Action*> ActionManager::getActionsOfTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->actions : Vector<Action*>();
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->actions.size() : 0;
}

size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    size_t count = 0;
    if (Element* element = find(target)) {
        for (Action* action : element->actions) {
            count += action->getTag() == tag ? 1 : 0;
        }
    }
    return count;
}

ssize_t ActionManager::getNumberOfRunningActions() const {
    ssize_t count = 0;
    for (const ElementPtr& element : _elements) {
        count += element->actions.size();
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (const ElementPtr& element : _elements) {
        if (!element->paused) {
            element->paused = true;
            paused.pushBack(element->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targets) {
    for (Node* target : targets) {
        resumeTarget(target);
    }
}

void ActionManager::update(float dt) {
    // Over a copy: the steps may add and forget elements.
    std::vector<ElementPtr> elements = _elements;
    for (const ElementPtr& element : elements) {
        if (!element->forgotten && !element->paused) {
            stepElement(element, dt);
        }
    }
}

void ActionManager::stepElement(const ElementPtr& element, float dt) {
    // Held across the steps: an action may remove its own target for good.
    Node* target = element->target;
    target->retain();
    Vector<Action*> actions(element->actions);
    for (Action* action : actions) {
        if (element->forgotten || element->paused) {
            break;
        }
        if (!element->actions.contains(action)) {
            continue;  // removed by an earlier step of this frame
        }
        action->step(dt);
        if (element->forgotten || !element->actions.contains(action) || !action->isDone()) {
            continue;
        }
        action->stop();
        ssize_t index = element->actions.getIndex(action);  // stop() may have changed the list
        if (index >= 0) {
            removeActionAt(element.get(), index);
        }
    }
    target->release();
}

}  // namespace duroz2d

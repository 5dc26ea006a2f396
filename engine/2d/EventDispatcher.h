#pragma once
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/EventListener.h"
#include "engine/base/Ref.h"

namespace duroz2d {

class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

// Delivers events to the listeners registered for them, in priority order:
// fixed priorities below 0 (lowest first), then the listeners tied to nodes
// of the running scene (the node drawn on top first), then fixed priorities
// above 0. A listener of a node off the running scene sleeps: the node
// pauses its listeners when it leaves, resumes them when it enters and
// removes them when it dies.
//
// Listeners may be added and removed while an event is being delivered: a
// removed listener hears nothing more, not even later in the same event; an
// added one hears from the next event on.
class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Both retain the listener. Refused (logged): null, a listener that is
    // not available or already registered, a null node, and the fixed
    // priority 0, which stands for scene-graph priority.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority listener of the custom events of that name.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type listenerType);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    // The node's listeners; `recursive` takes its whole subtree.
    virtual void pauseEventListenersForTarget(Node* target, bool recursive = false);
    virtual void resumeEventListenersForTarget(Node* target, bool recursive = false);
    virtual void removeEventListenersForTarget(Node* target, bool recursive = false);
    // Paused by pauseEventListenersForTarget and not resumed since.
    bool isPausedTarget(const Node* target) const { return _pausedTargets.count(target) != 0; }

    // Changes the priority of a fixed-priority listener; others are left alone.
    void setPriority(EventListener* listener, int fixedPriority);

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }

    void dispatchEvent(Event* event);
    // A custom event of that name carrying the sender's data.
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

    bool hasEventListener(const EventListener::ListenerID& listenerID) const;

private:
    // The listeners of one event in the order they hear it.
    std::vector<EventListener*> listenersInOrder(const EventListener::ListenerID& listenerID) const;
    void registerListener(EventListener* listener);
    void forgetListener(EventListener* listener);
    void purgeForgotten();
    bool hears(EventListener* listener) const;
    void dispatchTouchEvent(EventTouch* event);
    template <class Step>
    void forTargets(Node* target, bool recursive, const Step& step);
    template <class Keep>
    void removeListenersIf(const Keep& remove);

    // Registered listeners, retained, in the order they were added.
    std::vector<EventListener*> _listeners;
    // Added during a dispatch; they join when it ends.
    std::vector<EventListener*> _toAdd;
    std::unordered_set<const Node*> _pausedTargets;
    int _inDispatch = 0;
    bool _isEnabled = true;
};
DUROZ_REF_AT_OFFSET_ZERO(EventDispatcher);

}  // namespace duroz2d

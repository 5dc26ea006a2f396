#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace duroz2d {

class Event;
class Node;

// Something that wants events of one kind: the event dispatcher keeps it,
// either tied to a node (scene-graph priority: the node on top hears first,
// and the listener sleeps while the node is off the running scene) or with
// a fixed priority of its own.
class EventListener : public Ref {
public:
    // Numbered as the engine numbers them; scripts pass these numbers.
    enum class Type {
        UNKNOWN,
        TOUCH_ONE_BY_ONE,
        TOUCH_ALL_AT_ONCE,
        KEYBOARD,
        MOUSE,
        ACCELERATION,
        FOCUS,
        GAME_CONTROLLER,
        CUSTOM,
    };
    // Listeners of one ID hear the same events: a custom event's name, or
    // one fixed ID per kind of input.
    using ListenerID = std::string;

    // Whether the listener has what it needs to hear its events; the
    // dispatcher refuses one that has not.
    virtual bool checkAvailable() = 0;
    // A new listener with the same callbacks, autoreleased; not registered.
    virtual EventListener* clone() = 0;

    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }

    // The dispatcher's bookkeeping.
    void setPaused(bool paused) { _paused = paused; }
    bool isPaused() const { return _paused; }
    void setRegistered(bool registered) { _isRegistered = registered; }
    bool isRegistered() const { return _isRegistered; }
    void setFixedPriority(int fixedPriority) { _fixedPriority = fixedPriority; }
    int getFixedPriority() const { return _fixedPriority; }
    void setAssociatedNode(Node* node) { _node = node; }
    Node* getAssociatedNode() const { return _node; }

    // Hands the event to the listener's callbacks.
    void onEvent(Event* event) {
        if (_onEvent) {
            _onEvent(event);
        }
    }

protected:
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    // The create functions' shared tail: init with the arguments, then
    // autorelease, or null when init refuses.
    template <class T, class... Args>
    static T* createInitialised(Args&&... args) {
        auto* listener = new T();
        if (!listener->init(std::forward<Args>(args)...)) {
            delete listener;
            return nullptr;
        }
        listener->autorelease();
        return listener;
    }

    std::function<void(Event*)> _onEvent;

private:
    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isEnabled = true;
    bool _paused = false;
    bool _isRegistered = false;
    int _fixedPriority = 0;  // 0: scene-graph priority
    Node* _node = nullptr;   // not retained: the node removes its listeners when it goes
};
DUROZ_REF_AT_OFFSET_ZERO(EventListener);

}  // namespace duroz2d

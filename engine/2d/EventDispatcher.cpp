#include "engine/2d/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/2d/Node.h"
#include "engine/2d/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventListenerAcceleration.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/EventListenerFocus.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Log.h"
#include "engine/2d/Scene.h"

namespace duroz2d {

namespace {

using DrawOrder = std::unordered_map<const Node*, int>;

// The order in which the tree is drawn: children below z-order 0, the node,
// then the other children, equal z-orders in the order of the children.
// Later means on top.
void collectDrawOrder(Node* node, DrawOrder& order, int& next) {
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        collectDrawOrder(children[i], order, next);
    }
}

EventListener::ListenerID listenerIdFor(Event* event) {
    switch (event->getType()) {
        case Event::Type::KEYBOARD: return EventListenerKeyboard::LISTENER_ID;
        case Event::Type::MOUSE: return EventListenerMouse::LISTENER_ID;
        case Event::Type::ACCELERATION: return EventListenerAcceleration::LISTENER_ID;
        case Event::Type::FOCUS: return EventListenerFocus::LISTENER_ID;
        case Event::Type::CUSTOM: return static_cast<EventCustom*>(event)->getEventName();
        default: return "";
    }
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (EventListener* listener : _listeners) {
        listener->setRegistered(false);
        listener->release();
    }
    for (EventListener* listener : _toAdd) {
        listener->setRegistered(false);
        listener->release();
    }
}

// ---- registration --------------------------------------------------------

void EventDispatcher::registerListener(EventListener* listener) {
    listener->retain();
    listener->setRegistered(true);
    (_inDispatch > 0 ? _toAdd : _listeners).push_back(listener);
}

namespace {

bool acceptable(EventListener* listener, const char* function) {
    if (!listener) {
        log("EventDispatcher::%s: the listener should not be null", function);
        return false;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher::%s: the listener is not available", function);
        return false;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher::%s: the listener has been added already", function);
        return false;
    }
    return true;
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!acceptable(listener, "addEventListenerWithSceneGraphPriority")) {
        return;
    }
    if (!node) {
        log("EventDispatcher::addEventListenerWithSceneGraphPriority: the node should not be null");
        return;
    }
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    // It wakes when the node enters the running scene.
    listener->setPaused(!node->isRunning());
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!acceptable(listener, "addEventListenerWithFixedPriority")) {
        return;
    }
    if (fixedPriority == 0) {
        log("EventDispatcher::addEventListenerWithFixedPriority: 0 stands for scene-graph priority");
        return;
    }
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener && listener->isRegistered() ? listener : nullptr;
}

// ---- removal -------------------------------------------------------------

// During a dispatch a forgotten listener stays in the list, unregistered
// and so deaf, until the dispatch ends: the dispatch may still hold it.
void EventDispatcher::forgetListener(EventListener* listener) {
    listener->setRegistered(false);
    listener->setAssociatedNode(nullptr);
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
        touch->_claimedTouches.clear();
    }
    auto added = std::find(_toAdd.begin(), _toAdd.end(), listener);
    if (added != _toAdd.end()) {
        _toAdd.erase(added);
        listener->release();
        return;
    }
    if (_inDispatch > 0) {
        return;
    }
    auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found != _listeners.end()) {
        _listeners.erase(found);
        listener->release();
    }
}

template <class Remove>
void EventDispatcher::removeListenersIf(const Remove& remove) {
    std::vector<EventListener*> doomed;
    for (auto* list : {&_listeners, &_toAdd}) {
        for (EventListener* listener : *list) {
            if (listener->isRegistered() && remove(listener)) {
                doomed.push_back(listener);
            }
        }
    }
    for (EventListener* listener : doomed) {
        forgetListener(listener);
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->isRegistered()) {
        removeListenersIf([listener](EventListener* candidate) { return candidate == listener; });
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
    removeListenersIf([listenerType](EventListener* listener) { return listener->getType() == listenerType; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    removeListenersIf([&customEventName](EventListener* listener) {
        return listener->getType() == EventListener::Type::CUSTOM && listener->getListenerID() == customEventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeListenersIf([](EventListener*) { return true; });
}

void EventDispatcher::purgeForgotten() {
    std::vector<EventListener*> kept;
    std::vector<EventListener*> forgotten;
    for (EventListener* listener : _listeners) {
        (listener->isRegistered() ? kept : forgotten).push_back(listener);
    }
    kept.insert(kept.end(), _toAdd.begin(), _toAdd.end());
    _toAdd.clear();
    _listeners.swap(kept);
    for (EventListener* listener : forgotten) {
        listener->release();
    }
}

// ---- targets -------------------------------------------------------------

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

namespace {

template <class Step>
void forListenersOf(std::vector<EventListener*>& listeners, const Node* node, const Step& step) {
    for (EventListener* listener : listeners) {
        if (listener->isRegistered() && listener->getAssociatedNode() == node) {
            step(listener);
        }
    }
}

}  // namespace

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) {
        _pausedTargets.insert(node);
        for (auto* list : {&_listeners, &_toAdd}) {
            forListenersOf(*list, node, [](EventListener* listener) { listener->setPaused(true); });
        }
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) {
        _pausedTargets.erase(node);
        for (auto* list : {&_listeners, &_toAdd}) {
            forListenersOf(*list, node, [](EventListener* listener) { listener->setPaused(false); });
        }
    });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forTargets(target, recursive, [this](Node* node) {
        _pausedTargets.erase(node);
        removeListenersIf([node](EventListener* listener) { return listener->getAssociatedNode() == node; });
    });
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (!listener || !listener->isRegistered() || listener->getAssociatedNode() || fixedPriority == 0) {
        return;
    }
    listener->setFixedPriority(fixedPriority);
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    for (const auto* list : {&_listeners, &_toAdd}) {
        for (EventListener* listener : *list) {
            if (listener->isRegistered() && listener->getListenerID() == listenerID) {
                return true;
            }
        }
    }
    return false;
}

// ---- dispatch ------------------------------------------------------------

bool EventDispatcher::hears(EventListener* listener) const {
    return listener->isRegistered() && listener->isEnabled() && !listener->isPaused();
}

std::vector<EventListener*> EventDispatcher::listenersInOrder(const EventListener::ListenerID& listenerID) const {
    DrawOrder order;
    int next = 0;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene) {
        collectDrawOrder(scene, order, next);
    }
    std::vector<EventListener*> below;
    std::vector<std::pair<int, EventListener*>> graph;
    std::vector<EventListener*> above;
    for (EventListener* listener : _listeners) {
        if (!listener->isRegistered() || listener->getListenerID() != listenerID) {
            continue;
        }
        if (Node* node = listener->getAssociatedNode()) {
            // Only the nodes of the running scene are on screen to be touched.
            auto found = order.find(node);
            if (found != order.end()) {
                graph.emplace_back(found->second, listener);
            }
        } else {
            (listener->getFixedPriority() < 0 ? below : above).push_back(listener);
        }
    }
    auto byPriority = [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<EventListener*> ordered(below);
    for (const auto& entry : graph) {
        ordered.push_back(entry.second);
    }
    ordered.insert(ordered.end(), above.begin(), above.end());
    return ordered;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_isEnabled || !event) {
        return;
    }
    event->retain();
    ++_inDispatch;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        for (EventListener* listener : listenersInOrder(listenerIdFor(event))) {
            if (event->isStopped()) {
                break;
            }
            if (hears(listener)) {
                event->setCurrentTarget(listener->getAssociatedNode());
                listener->onEvent(event);
            }
        }
    }
    if (--_inDispatch == 0) {
        purgeForgotten();
    }
    event->release();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    auto* event = new EventCustom(eventName);
    event->setUserData(optionalUserData);
    dispatchEvent(event);
    event->release();
}

namespace {

// One touch to one listener; true when the listener holds the touch.
bool deliverTouch(EventListenerTouchOneByOne* listener, Touch* touch, EventTouch* event) {
    auto& claimed = listener->_claimedTouches;
    const bool held = std::find(claimed.begin(), claimed.end(), touch) != claimed.end();
    switch (event->getEventCode()) {
        case EventTouch::EventCode::BEGAN: {
            if (!listener->onTouchBegan || !listener->onTouchBegan(touch, event)) {
                return false;
            }
            if (listener->isRegistered()) {
                claimed.push_back(touch);
            }
            return true;
        }
        case EventTouch::EventCode::MOVED:
            if (held && listener->onTouchMoved) {
                listener->onTouchMoved(touch, event);
            }
            return held;
        case EventTouch::EventCode::ENDED:
        case EventTouch::EventCode::CANCELLED: {
            if (!held) {
                return false;
            }
            const auto& callback = event->getEventCode() == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                                        : listener->onTouchCancelled;
            if (callback) {
                callback(touch, event);
            }
            claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
            return true;
        }
    }
    return false;
}

void deliverTouches(EventListenerTouchAllAtOnce* listener, const std::vector<Touch*>& touches, EventTouch* event) {
    const std::function<void(const std::vector<Touch*>&, Event*)>* callback = nullptr;
    switch (event->getEventCode()) {
        case EventTouch::EventCode::BEGAN: callback = &listener->onTouchesBegan; break;
        case EventTouch::EventCode::MOVED: callback = &listener->onTouchesMoved; break;
        case EventTouch::EventCode::ENDED: callback = &listener->onTouchesEnded; break;
        case EventTouch::EventCode::CANCELLED: callback = &listener->onTouchesCancelled; break;
    }
    if (callback && *callback) {
        (*callback)(touches, event);
    }
}

}  // namespace

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const auto oneByOne = listenersInOrder(EventListenerTouchOneByOne::LISTENER_ID);
    const auto allAtOnce = listenersInOrder(EventListenerTouchAllAtOnce::LISTENER_ID);
    // Touches are the view's: held here for the callbacks' sake.
    const std::vector<Touch*> touches = event->getTouches();
    std::vector<Touch*> remaining;
    for (Touch* touch : touches) {
        bool swallowed = false;
        for (EventListener* entry : oneByOne) {
            if (event->isStopped()) {
                return;
            }
            auto* listener = static_cast<EventListenerTouchOneByOne*>(entry);
            if (!hears(listener)) {
                continue;
            }
            event->setCurrentTarget(listener->getAssociatedNode());
            if (deliverTouch(listener, touch, event) && listener->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) {
            remaining.push_back(touch);
        }
    }
    if (remaining.empty()) {
        return;
    }
    for (EventListener* entry : allAtOnce) {
        if (event->isStopped()) {
            return;
        }
        if (hears(entry)) {
            event->setCurrentTarget(entry->getAssociatedNode());
            deliverTouches(static_cast<EventListenerTouchAllAtOnce*>(entry), remaining, event);
        }
    }
}

}  // namespace duroz2d

#include "engine/2d/Component.h"

namespace duroz2d {

Component* Component::create() {
    auto* component = new Component();
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

Component::~Component() = default;

bool Component::init() { return true; }

void Component::setEnabled(bool enabled) { _enabled = enabled; }

void Component::setName(const std::string& name) { _name = name; }

void Component::setOwner(Node* owner) { _owner = owner; }

void Component::update(float delta) {}

void Component::onEnter() {}

void Component::onExit() {}

void Component::onAdd() {}

void Component::onRemove() {}

}  // namespace duroz2d

#pragma once
#include <string>

#include "engine/base/Ref.h"

namespace duroz2d {

class Node;

// A piece of behaviour attached to a node. The node's component container
// owns (retains) its components and calls them back; a component does not
// retain its owner, which outlives it in the container.
//
// The callbacks are virtual so that a subclass's own version runs whoever
// calls them: the script component runs its Lua functions this way.
class Component : public Ref {
public:
    static Component* create();

    ~Component() override;

    virtual bool init();

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);

    const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name);

    Node* getOwner() const { return _owner; }
    virtual void setOwner(Node* owner);

    // Each frame while the owner is running and the component is enabled.
    virtual void update(float delta);

    // When the owner enters or leaves the running scene.
    virtual void onEnter();
    virtual void onExit();
    // When the component is added to or removed from its owner.
    virtual void onAdd();
    virtual void onRemove();

protected:
    Component() = default;

    Node* _owner = nullptr;
    std::string _name;
    bool _enabled = true;
};
DUROZ_REF_AT_OFFSET_ZERO(Component);

}  // namespace duroz2d

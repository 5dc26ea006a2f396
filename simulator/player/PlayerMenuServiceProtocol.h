#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "simulator/player/PlayerServiceProtocol.h"

namespace player {

// One entry of the window's menus, named by the menu id its creator chose.
// It becomes a group (a menu of its own) when a first child is added under
// it. A title of "-" makes a separator.
class PlayerMenuItem : public duroz2d::Ref {
public:
    virtual void setTitle(const std::string& title) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setChecked(bool checked) = 0;
    virtual void setAuxString(const std::string& text) = 0;

    std::string getMenuId() const { return _menuId; }
    std::string getTitle() const { return _title; }
    // The item's index among its parent's children.
    int32_t getOrder() const { return _order; }
    bool isGroup() const { return _isGroup; }
    bool isEnabled() const { return _isEnabled; }
    bool isChecked() const { return _isChecked; }
    std::string getAuxString() const { return _auxString; }

protected:
    PlayerMenuItem(const std::string& menuId, const std::string& title) : _menuId(menuId), _title(title) {}

    std::string _menuId;
    std::string _title;
    int32_t _order = 0;
    bool _isGroup = false;
    bool _isEnabled = true;
    bool _isChecked = false;
    std::string _auxString;
};
DUROZ_REF_AT_OFFSET_ZERO(PlayerMenuItem);

// Builds and keeps the window's menus as a tree of items. Items belong to
// the tree; the pointers handed out stay valid until the item or one of its
// ancestors is removed.
class PlayerMenuServiceProtocol : public PlayerServiceProtocol {
public:
    static constexpr int32_t kAppendOrder = 9999;

    // At the end of the top level.
    virtual PlayerMenuItem* addItem(const std::string& menuId, const std::string& title) = 0;
    // Under the parent (the top level for "" or an unknown parent) at the
    // order, clamped to the parent's children; null for an empty id or
    // title, or an id already used.
    virtual PlayerMenuItem* addItem(const std::string& menuId, const std::string& title,
                                    const std::string& parentId, int32_t order) = 0;
    virtual PlayerMenuItem* getItem(const std::string& menuId) = 0;
    // Removes the item with everything below it.
    virtual bool removeItem(const std::string& menuId) = 0;
    // Greys out the top-level menus, or brings them back; items keep their
    // own state.
    virtual void enableMenuBar(bool enabled) = 0;
};

}  // namespace player

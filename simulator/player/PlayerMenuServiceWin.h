#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Vector.h"
#include "desktop/MenuModel.h"
#include "simulator/player/PlayerMenuServiceProtocol.h"

namespace desktop {
class MenuBar;
}

namespace player {

class PlayerMenuServiceWin;

// A menu item shown through the service's menu model. It retains its parent
// while it is in the tree; its children are retained by the item.
class PlayerMenuItemWin : public PlayerMenuItem {
public:
    // A new item with the two texts, autoreleased; not yet in any tree.
    static PlayerMenuItemWin* create(const std::string& menuId, const std::string& title);

    ~PlayerMenuItemWin() override;

    void setTitle(const std::string& title) override;
    void setEnabled(bool enabled) override;
    void setChecked(bool checked) override;
    void setAuxString(const std::string& text) override {}

    // What a click on the item reports; unique in the process, 0 for a root.
    uint16_t getCommandId() const { return _commandId; }
    PlayerMenuItemWin* getParent() const { return _parent; }
    const duroz2d::Vector<PlayerMenuItemWin*>& getChildren() const { return _children; }

private:
    friend class PlayerMenuServiceWin;

    PlayerMenuItemWin(const std::string& menuId, const std::string& title);

    // The entry's state: greyed when the item or its menu bar is disabled.
    desktop::MenuItem describe(bool enabled, bool checked) const;
    bool writeState(bool enabled, bool checked);
    // Shows the state, then keeps it; a refusal logs the failure line (a
    // format of the menu id and an error code) and keeps the old state.
    void applyState(bool enabled, bool checked, const char* failure);
    void attachTo(PlayerMenuItemWin* parent, uint16_t commandId, desktop::MenuModel* model);
    // Leaves the tree: lets go of the parent and of the menu model.
    void detach();
    // Empties the subtree below the item, deepest first, so that no child
    // keeps a reference to a parent that is going.
    void releaseTree();
    void renumberChildren();

    PlayerMenuItemWin* _parent = nullptr;
    uint16_t _commandId = 0;
    bool _barGate = true;
    desktop::MenuModel* _model = nullptr;
    duroz2d::Vector<PlayerMenuItemWin*> _children;
};
DUROZ_REF_AT_OFFSET_ZERO(PlayerMenuItemWin);

// The window's menus: a menu model that the window's menu bar shows, and
// the tree of items behind it. Every item gets a 16-bit command id of its
// own, shared across services and never reused.
class PlayerMenuServiceWin : public PlayerMenuServiceProtocol {
public:
    using ItemClickHandler = std::function<void(PlayerMenuItemWin* item)>;

    static constexpr const char* kRootMenuId = "__ROOT__";

    // The bar (null for none) shows the service's menus and reports clicks;
    // it outlives the service.
    explicit PlayerMenuServiceWin(desktop::MenuBar* menuBar);
    ~PlayerMenuServiceWin() override;
    PlayerMenuServiceWin(const PlayerMenuServiceWin&) = delete;
    PlayerMenuServiceWin& operator=(const PlayerMenuServiceWin&) = delete;

    PlayerMenuItem* addItem(const std::string& menuId, const std::string& title) override;
    PlayerMenuItem* addItem(const std::string& menuId, const std::string& title, const std::string& parentId,
                            int32_t order) override;
    PlayerMenuItem* getItem(const std::string& menuId) override;
    bool removeItem(const std::string& menuId) override;
    void enableMenuBar(bool enabled) override;

    // Null, without a log line, for an id that no item has.
    PlayerMenuItemWin* findItemByCommandId(uint16_t commandId) const;
    // Called with the item the user chose in the menu bar.
    void setItemClickHandler(ItemClickHandler handler) { _clickHandler = std::move(handler); }
    // Stands for the user choosing the item; false for an unknown id.
    bool clickItem(const std::string& menuId);

    const desktop::MenuModel& getMenuModel() const { return _model; }
    const PlayerMenuItemWin& getRoot() const { return _root; }

private:
    bool removeItem(const std::string& menuId, bool renumber);

    desktop::MenuBar* _menuBar;
    desktop::MenuModel _model;
    PlayerMenuItemWin _root;
    std::unordered_map<std::string, PlayerMenuItemWin*> _items;
    std::unordered_map<uint16_t, std::string> _menuIdsByCommandId;
    ItemClickHandler _clickHandler;
};

}  // namespace player

#include "simulator/player/PlayerMenuServiceWin.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "desktop/MenuBar.h"

namespace player {

namespace {

// Shared by every service, so a command id names one item in the process.
uint16_t lastCommandId = 0x1000;

// The menu model has no error codes of its own; a refused change reports 0.
constexpr unsigned kNoErrorCode = 0;

}  // namespace

PlayerMenuItemWin* PlayerMenuItemWin::create(const std::string& menuId, const std::string& title) {
    PlayerMenuItemWin* item = new PlayerMenuItemWin(menuId, title);
    item->autorelease();
    return item;
}

PlayerMenuItemWin::PlayerMenuItemWin(const std::string& menuId, const std::string& title)
    : PlayerMenuItem(menuId, title) {}

PlayerMenuItemWin::~PlayerMenuItemWin() {
    detach();
    if (_isGroup) {
        duroz2d::log("PlayerMenuItemWin::~PlayerMenuItemWin() - %s (HMENU)", _menuId.c_str());
    } else {
        duroz2d::log("PlayerMenuItemWin::~PlayerMenuItemWin() - %s", _menuId.c_str());
    }
}

void PlayerMenuItemWin::setTitle(const std::string& title) {
    if (title.empty()) {
        duroz2d::log("MenuServiceWin::setTitle() - can not set menu title to empty, menu id (%s)", _menuId.c_str());
        return;
    }
    if (!_model || !_model->setTitle(_menuId, title)) {
        duroz2d::log("MenuServiceWin::setTitle() - set menu title failed, menu id (%s). error code = %u",
                     _menuId.c_str(), kNoErrorCode);
        return;
    }
    _title = title;
}

void PlayerMenuItemWin::setEnabled(bool enabled) {
    applyState(enabled, _isChecked,
               "MenuServiceWin::setEnabled() - set menu enabled failed, menu id (%s). error code = %u");
}

void PlayerMenuItemWin::setChecked(bool checked) {
    applyState(_isEnabled, checked,
               "MenuServiceWin::setChecked() - set menu checked failed, menu id (%s). error code = %u");
}

void PlayerMenuItemWin::applyState(bool enabled, bool checked, const char* failure) {
    if (!writeState(enabled, checked)) {
        duroz2d::log(failure, _menuId.c_str(), kNoErrorCode);
        return;
    }
    _isEnabled = enabled;
    _isChecked = checked;
}

desktop::MenuItem PlayerMenuItemWin::describe(bool enabled, bool checked) const {
    desktop::MenuItem entry;
    entry.id = _menuId;
    entry.title = _title;
    entry.enabled = enabled && _barGate;
    entry.checked = checked;
    return entry;
}

bool PlayerMenuItemWin::writeState(bool enabled, bool checked) {
    return _model && _model->update(describe(enabled, checked));
}

void PlayerMenuItemWin::attachTo(PlayerMenuItemWin* parent, uint16_t commandId, desktop::MenuModel* model) {
    _parent = parent;
    _parent->retain();
    _commandId = commandId;
    _model = model;
}

void PlayerMenuItemWin::detach() {
    DUROZ_SAFE_RELEASE_NULL(_parent);
    // Out of the tree the item shows nowhere; a caller that still holds it
    // changes only the item.
    _model = nullptr;
}

void PlayerMenuItemWin::releaseTree() {
    while (!_children.empty()) {
        PlayerMenuItemWin* child = _children.back();
        child->releaseTree();
        child->detach();
        _children.popBack();
    }
}

void PlayerMenuItemWin::renumberChildren() {
    for (ssize_t index = 0; index < _children.size(); ++index) {
        _children.at(index)->_order = static_cast<int32_t>(index);
    }
}

PlayerMenuServiceWin::PlayerMenuServiceWin(desktop::MenuBar* menuBar)
    : _menuBar(menuBar), _root(kRootMenuId, kRootMenuId) {
    _root._model = &_model;
    if (_menuBar) {
        _menuBar->setModel(&_model);
        _menuBar->setClickHandler([this](const std::string& menuId) { clickItem(menuId); });
    }
}

PlayerMenuServiceWin::~PlayerMenuServiceWin() {
    if (_menuBar) {
        _menuBar->setClickHandler({});
        _menuBar->setModel(nullptr);
    }
    _items.clear();
    _menuIdsByCommandId.clear();
    // Children retain their parents: the tree is taken apart from below, or
    // its groups would keep each other alive past the service.
    _root.releaseTree();
}

PlayerMenuItem* PlayerMenuServiceWin::addItem(const std::string& menuId, const std::string& title) {
    return addItem(menuId, title, "", kAppendOrder);
}

PlayerMenuItem* PlayerMenuServiceWin::addItem(const std::string& menuId, const std::string& title,
                                              const std::string& parentId, int32_t order) {
    if (menuId.empty() || title.empty()) {
        duroz2d::log("MenuServiceWin::addItem() - menuId and title must is non-empty");
        return nullptr;
    }
    if (_items.count(menuId)) {
        duroz2d::log("MenuServiceWin::addItem() - menu id (%s) is exists", menuId.c_str());
        return nullptr;
    }
    // Ids are never reused: past the last one there is none to give.
    if (lastCommandId == UINT16_MAX) {
        duroz2d::log("MenuServiceWin::addItem() - no command id left, menu id (%s)", menuId.c_str());
        return nullptr;
    }
    auto found = parentId.empty() ? _items.end() : _items.find(parentId);
    PlayerMenuItemWin* parent = found == _items.end() ? &_root : found->second;
    parent->_isGroup = true;

    PlayerMenuItemWin* item = PlayerMenuItemWin::create(menuId, title);
    item->attachTo(parent, ++lastCommandId, &_model);

    const ssize_t count = parent->_children.size();
    const ssize_t position = std::clamp<ssize_t>(order, 0, count);
    const std::string modelParent = parent == &_root ? std::string() : parent->_menuId;
    if (!_model.add(item->describe(item->_isEnabled, item->_isChecked), modelParent, static_cast<int>(position))) {
        duroz2d::log("MenuServiceWin::addItem() - insert new menu item failed, menu id (%s). error code = %u",
                     menuId.c_str(), kNoErrorCode);
        item->detach();
        return nullptr;
    }
    parent->_children.insert(position, item);
    _items[menuId] = item;
    _menuIdsByCommandId[item->_commandId] = menuId;
    parent->renumberChildren();
    return item;
}

PlayerMenuItem* PlayerMenuServiceWin::getItem(const std::string& menuId) {
    auto found = _items.find(menuId);
    if (found == _items.end()) {
        duroz2d::log("MenuServiceWin::getItem() - Invalid menu id (%s)", menuId.c_str());
        return nullptr;
    }
    return found->second;
}

bool PlayerMenuServiceWin::removeItem(const std::string& menuId) {
    return removeItem(menuId, true);
}

bool PlayerMenuServiceWin::removeItem(const std::string& menuId, bool renumber) {
    auto found = _items.find(menuId);
    if (found == _items.end()) {
        duroz2d::log("MenuServiceWin::removeItem() - Invalid menu id (%s)", menuId.c_str());
        return false;
    }
    PlayerMenuItemWin* item = found->second;
    while (!item->_children.empty()) {
        if (!removeItem(item->_children.front()->_menuId, false)) {
            return false;
        }
    }
    if (!_model.remove(menuId)) {
        duroz2d::log("MenuServiceWin::removeItem() - remove menu item failed, menu id (%s). error code = %u",
                     menuId.c_str(), kNoErrorCode);
        return false;
    }
    // The erase below may destroy the item: what is needed of it is taken now.
    const std::string id = menuId;
    const uint16_t commandId = item->_commandId;
    PlayerMenuItemWin* parent = item->_parent;
    duroz2d::Vector<PlayerMenuItemWin*>& siblings = parent->_children;
    auto sibling = std::find_if(siblings.begin(), siblings.end(),
                                [commandId](PlayerMenuItemWin* child) { return child->_commandId == commandId; });
    if (sibling != siblings.end()) {
        duroz2d::log("MenuServiceWin::removeItem() - remove menu item (%s)", id.c_str());
        // The parent stays: its own parent's children hold it. The item lets
        // go of it first, so an item that a caller still holds names no
        // parent that may be gone.
        item->detach();
        siblings.erase(sibling);
    } else {
        duroz2d::log("MenuServiceWin::removeItem() - remove menu item (%s) failed, not found command id from "
                     "parent->children",
                     id.c_str());
    }
    _items.erase(id);
    _menuIdsByCommandId.erase(commandId);
    if (renumber) {
        parent->renumberChildren();
    }
    return true;
}

void PlayerMenuServiceWin::enableMenuBar(bool enabled) {
    for (PlayerMenuItemWin* item : _root._children) {
        item->_barGate = enabled;
        item->writeState(item->_isEnabled, item->_isChecked);
    }
}

PlayerMenuItemWin* PlayerMenuServiceWin::findItemByCommandId(uint16_t commandId) const {
    auto found = _menuIdsByCommandId.find(commandId);
    if (found == _menuIdsByCommandId.end()) {
        return nullptr;
    }
    auto item = _items.find(found->second);
    return item == _items.end() ? nullptr : item->second;
}

bool PlayerMenuServiceWin::clickItem(const std::string& menuId) {
    auto found = _items.find(menuId);
    if (found == _items.end()) {
        return false;
    }
    if (_clickHandler) {
        _clickHandler(found->second);
    }
    return true;
}

}  // namespace player

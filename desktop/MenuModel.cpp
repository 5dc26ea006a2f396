#include "desktop/MenuModel.h"

#include <algorithm>

namespace desktop {

namespace {
const std::vector<std::string> kNoChildren;
}

bool MenuModel::add(const MenuItem& item, const std::string& parentId, int position) {
    if (item.id.empty() || contains(item.id)) {
        return false;
    }
    std::vector<std::string>* siblings = childList(parentId);
    if (!siblings) {
        return false;
    }
    const int count = static_cast<int>(siblings->size());
    const int at = std::clamp(position, 0, count);
    siblings->insert(siblings->begin() + at, item.id);
    _nodes.emplace(item.id, Node{item, parentId, {}});
    notify(Change::Added, item.id);
    return true;
}

bool MenuModel::remove(const std::string& id) {
    auto found = _nodes.find(id);
    if (found == _nodes.end()) {
        return false;
    }
    std::vector<std::string>* siblings = childList(found->second.parent);
    siblings->erase(std::find(siblings->begin(), siblings->end(), id));
    removeSubtree(id);
    return true;
}

void MenuModel::removeSubtree(const std::string& id) {
    // Children are detached first so that listeners never see an item whose
    // parent is already gone.
    const std::vector<std::string> children = _nodes[id].children;
    for (const std::string& child : children) {
        removeSubtree(child);
    }
    _nodes.erase(id);
    notify(Change::Removed, id);
}

bool MenuModel::update(const MenuItem& item) {
    return edit(item.id, [&](MenuItem& target) {
        target.title = item.title;
        target.shortcut = item.shortcut;
        target.enabled = item.enabled;
        target.checked = item.checked;
    });
}

bool MenuModel::setTitle(const std::string& id, const std::string& title) {
    return edit(id, [&](MenuItem& target) { target.title = title; });
}

bool MenuModel::setShortcut(const std::string& id, const std::string& shortcut) {
    return edit(id, [&](MenuItem& target) { target.shortcut = shortcut; });
}

bool MenuModel::setEnabled(const std::string& id, bool enabled) {
    return edit(id, [&](MenuItem& target) { target.enabled = enabled; });
}

bool MenuModel::setChecked(const std::string& id, bool checked) {
    return edit(id, [&](MenuItem& target) { target.checked = checked; });
}

template <typename Edit>
bool MenuModel::edit(const std::string& id, Edit change) {
    auto found = _nodes.find(id);
    if (found == _nodes.end()) {
        return false;
    }
    change(found->second.item);
    notify(Change::Updated, id);
    return true;
}

bool MenuModel::contains(const std::string& id) const {
    return _nodes.count(id) != 0;
}

const MenuItem* MenuModel::find(const std::string& id) const {
    auto found = _nodes.find(id);
    return found == _nodes.end() ? nullptr : &found->second.item;
}

std::string MenuModel::parentOf(const std::string& id) const {
    auto found = _nodes.find(id);
    return found == _nodes.end() ? std::string() : found->second.parent;
}

const std::vector<std::string>& MenuModel::childrenOf(const std::string& parentId) const {
    if (parentId.empty()) {
        return _topLevel;
    }
    auto found = _nodes.find(parentId);
    return found == _nodes.end() ? kNoChildren : found->second.children;
}

int MenuModel::indexOf(const std::string& id) const {
    if (!contains(id)) {
        return -1;
    }
    const std::vector<std::string>& siblings = childrenOf(parentOf(id));
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
}

std::vector<std::string>* MenuModel::childList(const std::string& parentId) {
    if (parentId.empty()) {
        return &_topLevel;
    }
    auto found = _nodes.find(parentId);
    return found == _nodes.end() ? nullptr : &found->second.children;
}

int MenuModel::addListener(Listener listener) {
    _listeners.emplace_back(_nextToken, std::move(listener));
    return _nextToken++;
}

void MenuModel::removeListener(int token) {
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(),
                                    [token](const auto& entry) { return entry.first == token; }),
                     _listeners.end());
}

void MenuModel::notify(Change change, const std::string& id) {
    // A listener may add or remove listeners while it runs.
    const auto listeners = _listeners;
    for (const auto& entry : listeners) {
        entry.second(change, id);
    }
}

}  // namespace desktop

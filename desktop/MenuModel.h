#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace desktop {

struct MenuItem {
    std::string id;
    std::string title;     // "-" makes the item a separator
    std::string shortcut;  // portable key text such as "F5" or "Ctrl+R"; empty for none
    bool enabled = true;
    bool checked = false;

    bool isSeparator() const { return title == "-"; }
};

// The menus of a window as a tree of items named by their ids: top-level
// items make the menu bar, an item with children is a menu of its own. A
// menu bar shows one model and follows its changes as they happen.
class MenuModel {
public:
    static constexpr int kAppend = 0x7fffffff;

    enum class Change { Added, Updated, Removed };
    using Listener = std::function<void(Change change, const std::string& id)>;

    MenuModel() = default;
    MenuModel(const MenuModel&) = delete;
    MenuModel& operator=(const MenuModel&) = delete;

    // Adds the item under parentId ("" for the top level) at the position,
    // clamped to the parent's children. False for an empty id, an id already
    // used, or a parent that does not exist.
    bool add(const MenuItem& item, const std::string& parentId = {}, int position = kAppend);
    // Removes the item and everything below it; listeners hear of each
    // item, the deepest first.
    bool remove(const std::string& id);
    // Replaces title, shortcut, enabled and checked of the item with item.id.
    bool update(const MenuItem& item);
    bool setTitle(const std::string& id, const std::string& title);
    bool setShortcut(const std::string& id, const std::string& shortcut);
    bool setEnabled(const std::string& id, bool enabled);
    bool setChecked(const std::string& id, bool checked);

    bool contains(const std::string& id) const;
    // Null for an unknown id.
    const MenuItem* find(const std::string& id) const;
    // "" for a top-level item and for an unknown id.
    std::string parentOf(const std::string& id) const;
    // The children of parentId ("" for the top level) in display order.
    const std::vector<std::string>& childrenOf(const std::string& parentId) const;
    // The item's index among its parent's children; -1 for an unknown id.
    int indexOf(const std::string& id) const;

    // Listeners run after the change, in the order they were added.
    int addListener(Listener listener);
    void removeListener(int token);

private:
    struct Node {
        MenuItem item;
        std::string parent;
        std::vector<std::string> children;
    };

    std::vector<std::string>* childList(const std::string& parentId);
    void removeSubtree(const std::string& id);
    void notify(Change change, const std::string& id);
    template <typename Edit>
    bool edit(const std::string& id, Edit change);

    std::unordered_map<std::string, Node> _nodes;
    std::vector<std::string> _topLevel;
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextToken = 1;
};

}  // namespace desktop

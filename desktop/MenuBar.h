#pragma once
#include <functional>
#include <string>

namespace desktop {

class MenuModel;

// The window's menu bar: shows a MenuModel, follows its changes, and reports
// a click on an item by the item's id. Clicking an item does not change its
// check mark; the model stays the one place that decides it.
class MenuBar {
public:
    using ClickHandler = std::function<void(const std::string& id)>;

    virtual ~MenuBar() = default;

    // The model outlives the bar, or is replaced first (null shows nothing).
    virtual void setModel(MenuModel* model) = 0;
    virtual void setClickHandler(ClickHandler handler) = 0;
    // Greys out the whole bar, or brings it back; items keep their own state.
    virtual void setEnabled(bool enabled) = 0;
};

}  // namespace desktop

#pragma once
#include "desktop/MenuBar.h"
#include "desktop/MenuModel.h"

namespace desktop {
namespace fake {

// Keeps what it was given; click stands for the user choosing an item.
class FakeMenuBar : public MenuBar {
public:
    void setModel(MenuModel* model) override { this->model = model; }
    void setClickHandler(ClickHandler handler) override { this->handler = std::move(handler); }
    void setEnabled(bool enabled) override { this->enabled = enabled; }

    // False for an item the model does not have, or when nobody listens.
    bool click(const std::string& id);

    MenuModel* model = nullptr;
    ClickHandler handler;
    bool enabled = true;
};

}  // namespace fake
}  // namespace desktop

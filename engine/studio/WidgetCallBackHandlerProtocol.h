#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace durozstudio {

// A node that holds the callbacks the editor's files name for their
// widgets: the loaders and CSLoader::bindCallback ask it for each by name
// and kind. An empty function means it has none of that name.
class WidgetCallBackHandlerProtocol {
public:
    virtual ~WidgetCallBackHandlerProtocol() = default;
    virtual duroz2d::ui::Widget::ccWidgetTouchCallback onLocateTouchCallback(const std::string& callBackName) {
        return nullptr;
    }
    virtual duroz2d::ui::Widget::ccWidgetClickCallback onLocateClickCallback(const std::string& callBackName) {
        return nullptr;
    }
    virtual duroz2d::ui::Widget::ccWidgetEventCallback onLocateEventCallback(const std::string& callBackName) {
        return nullptr;
    }
};

}  // namespace durozstudio

#pragma once
#include <functional>

class QWidget;

namespace desktop {
namespace qt {

// Dialogs are created before the main window and open over it once it
// exists; this answers with the window of the moment (or null).
using ParentWidget = std::function<QWidget*()>;

inline QWidget* noParent() {
    return nullptr;
}

}  // namespace qt
}  // namespace desktop

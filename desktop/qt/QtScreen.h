#pragma once
#include "desktop/Screen.h"
#include "desktop/qt/ParentWidget.h"

namespace desktop {
namespace qt {

class QtScreen : public Screen {
public:
    explicit QtScreen(ParentWidget window);

    int logicalDpi() const override;

private:
    ParentWidget _window;
};

}  // namespace qt
}  // namespace desktop

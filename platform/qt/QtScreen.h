#pragma once
#include "platform/Screen.h"
#include "platform/qt/ParentWidget.h"

namespace platform {
namespace qt {

class QtScreen : public Screen {
public:
    explicit QtScreen(ParentWidget window);

    int logicalDpi() const override;

private:
    ParentWidget _window;
};

}  // namespace qt
}  // namespace platform

#include "engine/ui/Widget.h"

namespace duroz2d {
namespace ui {

Widget* Widget::create() { return initAndAutorelease(new Widget()); }

}  // namespace ui
}  // namespace duroz2d

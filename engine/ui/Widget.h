#pragma once
#include "engine/2d/Node.h"

namespace duroz2d {
namespace ui {

// The base of the UI widgets: a node that focus events can name.
class Widget : public Node {
public:
    static Widget* create();
    Widget() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(Widget);

}  // namespace ui
}  // namespace duroz2d

#pragma once
#include "engine/2d/Node.h"

namespace duroz2d {

// A node that scripts give touch, keypad and accelerometer handlers.
class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(Layer);

}  // namespace duroz2d

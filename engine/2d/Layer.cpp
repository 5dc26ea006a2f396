#include "engine/2d/Layer.h"

namespace duroz2d {

Layer* Layer::create() { return initAndAutorelease(new Layer()); }

}  // namespace duroz2d

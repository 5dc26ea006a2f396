#include "engine/base/Event.h"

namespace duroz2d {

Event::~Event() = default;

}  // namespace duroz2d

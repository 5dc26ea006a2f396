#pragma once
#include <X11/Xlib.h>

namespace duroz2d {
namespace test {

// A connection of its own to the X display ($DISPLAY), or null when none
// is set or it cannot be reached. The X server resets whenever its last
// client leaves and refuses connections meanwhile, so one test closing its
// connection can turn the next test's attempt away: the attempt is made
// again for up to a second before it counts as failed.
Display* openTestDisplay();

}  // namespace test
}  // namespace duroz2d

#pragma once

namespace duroz2d {

// Loads the system's font configuration once for the process, before the
// engine's first font match. The Qt backend loads it the same way when it
// comes first (desktop/FontConfiguration.h: the desktop layer may not call
// the engine). False when it cannot be loaded.
bool loadFontConfiguration();

}  // namespace duroz2d

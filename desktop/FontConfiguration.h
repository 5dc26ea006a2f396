#pragma once

namespace desktop {

// Loads the system's font configuration once for the whole process: the
// engine's font matches and the Qt backend's font database share it, and
// whichever needs it first loads it (the engine through its own loader,
// engine/platform/FontConfiguration.h, since the engine may not call the
// desktop layer below its host). False when it cannot be loaded.
bool loadFontConfiguration();

}  // namespace desktop

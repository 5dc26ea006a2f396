#include "simulator/ScreenSizeCatalog.h"

#include <algorithm>

ScreenSizeCatalog* ScreenSizeCatalog::getInstance() {
    static ScreenSizeCatalog* instance = new ScreenSizeCatalog();
    return instance;
}

ScreenSizeCatalog::ScreenSizeCatalog()
    : _presets{
          {"iPhone 3Gs (320x480)", 320, 480},      {"iPhone 4 (640x960)", 640, 960},
          {"iPhone 5 (640x1136)", 640, 1136},      {"iPhone 6 (750x1334)", 750, 1334},
          {"iPhone 6Plus (1242x2208)", 1242, 2208}, {"iPad (768x1024)", 768, 1024},
          {"iPad Retina (1536x2048)", 1536, 2048}, {"Android (480x800)", 480, 800},
          {"Android (480x854)", 480, 854},         {"Android (540x960)", 540, 960},
          {"Android (600x1024)", 600, 1024},       {"Android (720x1280)", 720, 1280},
          {"Android (800x1280)", 800, 1280},       {"Android (1080x1920)", 1080, 1920},
      } {}

SimulatorScreenSize ScreenSizeCatalog::getPreset(int index) const {
    return hasPreset(index) ? _presets[static_cast<size_t>(index)] : SimulatorScreenSize{};
}

int ScreenSizeCatalog::indexOfSize(const duroz2d::Size& size) const {
    // Sizes beyond any screen are no preset; the range test also keeps the
    // truncation below defined.
    if (!(size.width >= 0 && size.width < 1e6f && size.height >= 0 && size.height < 1e6f)) {
        return -1;
    }
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    for (int index = 0; index < getCount(); ++index) {
        const SimulatorScreenSize& preset = _presets[static_cast<size_t>(index)];
        if (preset.width == std::min(width, height) && preset.height == std::max(width, height)) {
            return index;
        }
    }
    return -1;
}

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

// A device screen offered as a view size.
struct SimulatorScreenSize {
    std::string title;
    int32_t width = 0;
    int32_t height = 0;
};

// The fixed device screens of the view menu, each stored portrait; the menu
// turns a preset to the current orientation.
class ScreenSizeCatalog {
public:
    static ScreenSizeCatalog* getInstance();

    ScreenSizeCatalog();

    int getCount() const { return static_cast<int>(_presets.size()); }
    bool hasPreset(int index) const { return index >= 0 && index < getCount(); }
    // An empty record (no title, 0 x 0) for an index that names no preset.
    SimulatorScreenSize getPreset(int index) const;
    // The first preset of the size in either orientation; -1 for none.
    int indexOfSize(const duroz2d::Size& size) const;

private:
    std::vector<SimulatorScreenSize> _presets;
};

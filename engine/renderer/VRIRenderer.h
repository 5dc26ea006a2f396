#pragma once

namespace duroz2d {

// Draws a scene once per eye for a VR headset. The desktop has none; a
// view holds whichever one an application sets.
class VRIRenderer {
public:
    virtual ~VRIRenderer() = default;
};

}  // namespace duroz2d

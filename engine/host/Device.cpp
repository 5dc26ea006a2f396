#include "engine/host/Device.h"

#include "desktop/Desktop.h"

namespace duroz2d {

namespace {
bool g_accelerometerEnabled = false;
float g_accelerometerInterval = 1.0f / 60;
bool g_keepScreenOn = false;
const int kDefaultDpi = 96;
}  // namespace

void Device::setAccelerometerEnabled(bool isEnabled) { g_accelerometerEnabled = isEnabled; }
bool Device::isAccelerometerEnabled() { return g_accelerometerEnabled; }
void Device::setAccelerometerInterval(float interval) { g_accelerometerInterval = interval; }
float Device::getAccelerometerInterval() { return g_accelerometerInterval; }
void Device::setKeepScreenOn(bool keepScreenOn) { g_keepScreenOn = keepScreenOn; }
bool Device::isKeepScreenOn() { return g_keepScreenOn; }

int Device::getDPI() {
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    int dpi = desktop ? desktop->screen().logicalDpi() : 0;
    return dpi > 0 ? dpi : kDefaultDpi;
}

}  // namespace duroz2d

#pragma once

namespace duroz2d {

// The device the game runs on: a desktop has no accelerometer and does not
// vibrate, so those calls only keep what they are given.
class Device {
public:
    static void setAccelerometerEnabled(bool isEnabled);
    static bool isAccelerometerEnabled();
    // Seconds between readings.
    static void setAccelerometerInterval(float interval);
    static float getAccelerometerInterval();
    static void setKeepScreenOn(bool keepScreenOn);
    static bool isKeepScreenOn();
    static void vibrate(float duration) {}
    // The screen's dots per inch: the desktop's where one is installed, else 96.
    static int getDPI();

private:
    Device() = delete;
};

}  // namespace duroz2d

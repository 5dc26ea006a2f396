#pragma once
#include <functional>

namespace duroz2d {

// The one OpenAL output that both audio engines play through. The machine's
// default device is used when it opens; without a sound card (containers,
// CI) a loopback device takes its place, rendered at the real-time rate on
// a thread of its own and its samples discarded, so that positions, states
// and ends of sounds behave as they would with a card.
//
// Each engine acquires the device while it runs; the device closes when the
// last one has released it. Main thread only.
class AudioDevice {
public:
    // Opens the device on the first acquire; true when sound can play.
    static bool acquire();
    static void release();

    static bool isOpen();
    static bool isLoopback();

    // The loopback output renders this many frames a second (stereo float).
    static constexpr int kLoopbackRate = 48000;

    // Sees every block the loopback output renders (interleaved stereo), on
    // the render thread; an empty function removes it.
    using RenderTap = std::function<void(const float* samples, int frames)>;
    static void setRenderTap(RenderTap tap);

    // Skips the default device on the next open, as a machine without a
    // sound card would.
    static void setSkipDefaultDevice(bool skip);
};

}  // namespace duroz2d

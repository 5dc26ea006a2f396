#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Log.h"

namespace duroz2d {

namespace {

struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int users = 0;
    bool failed = false;  // neither output opened: not tried again
    bool skipDefault = false;
    std::thread renderer;
    std::atomic<bool> rendering{false};
    std::mutex tapMutex;
    AudioDevice::RenderTap tap;
};

Output& output() {
    static Output* out = new Output();  // outlives static destructors that might still release
    return *out;
}

LPALCRENDERSAMPLESSOFT g_renderSamples = nullptr;

// Renders the loopback device as fast as a card would consume it: each turn
// renders the frames that the clock says are due since the start.
void renderLoop(ALCdevice* device) {
    Output& out = output();
    constexpr int kBlock = 480;  // 10 ms
    std::vector<float> block(kBlock * 2);
    const auto start = std::chrono::steady_clock::now();
    long long rendered = 0;
    while (out.rendering.load()) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long long due = static_cast<long long>(seconds * AudioDevice::kLoopbackRate);
        while (rendered + kBlock <= due && out.rendering.load()) {
            g_renderSamples(device, block.data(), kBlock);
            rendered += kBlock;
            std::lock_guard<std::mutex> lock(out.tapMutex);
            if (out.tap) {
                out.tap(block.data(), kBlock);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool openDefault(Output& out) {
    out.device = alcOpenDevice(nullptr);
    if (!out.device) {
        return false;
    }
    out.context = alcCreateContext(out.device, nullptr);
    if (!out.context) {
        alcCloseDevice(out.device);
        out.device = nullptr;
        return false;
    }
    out.loopback = false;
    return true;
}

bool openLoopback(Output& out) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log("AudioDevice: no sound device and no loopback output: sound stays silent");
        return false;
    }
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    g_renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoop || !g_renderSamples) {
        log("AudioDevice: no sound device and no loopback output: sound stays silent");
        return false;
    }
    out.device = openLoop(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, AudioDevice::kLoopbackRate, 0};
    out.context = out.device ? alcCreateContext(out.device, attributes) : nullptr;
    if (!out.context) {
        if (out.device) {
            alcCloseDevice(out.device);
            out.device = nullptr;
        }
        log("AudioDevice: the loopback output did not open: sound stays silent");
        return false;
    }
    out.loopback = true;
    return true;
}

// At exit the stream workers and the render thread stop before the
// library's own clean-up closes what is still open.
void closeAtExit() {
    Output& out = output();
    if (out.users > 0) {
        AudioPlayer::haltAllWorkers();
        out.users = 1;
        AudioDevice::release();
    }
}

}  // namespace

bool AudioDevice::acquire() {
    Output& out = output();
    if (out.users > 0) {
        ++out.users;
        return true;
    }
    if (out.failed) {
        return false;
    }
    if (out.skipDefault || !openDefault(out)) {
        if (!openLoopback(out)) {
            out.failed = true;
            return false;
        }
        log("AudioDevice: no sound device: playing to a silent loopback output at %d Hz", kLoopbackRate);
    }
    static bool exitHook = std::atexit(closeAtExit) == 0;
    (void)exitHook;
    alcMakeContextCurrent(out.context);
    if (out.loopback) {
        out.rendering = true;
        out.renderer = std::thread(renderLoop, out.device);
    }
    out.users = 1;
    return true;
}

void AudioDevice::release() {
    Output& out = output();
    if (out.users <= 0 || --out.users > 0) {
        return;
    }
    // The buffers go while their context is current.
    AudioCache::clear();
    if (out.renderer.joinable()) {
        out.rendering = false;
        out.renderer.join();
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(out.context);
    alcCloseDevice(out.device);
    out.context = nullptr;
    out.device = nullptr;
    out.loopback = false;
}

bool AudioDevice::isOpen() { return output().context != nullptr; }

bool AudioDevice::isLoopback() { return output().loopback; }

void AudioDevice::setRenderTap(RenderTap tap) {
    Output& out = output();
    std::lock_guard<std::mutex> lock(out.tapMutex);
    out.tap = std::move(tap);
}

void AudioDevice::setSkipDefaultDevice(bool skip) { output().skipDefault = skip; }

}  // namespace duroz2d

#pragma once
#include <functional>
#include <string>

namespace duroz2d {
namespace experimental {

// Settings shared by the plays of one profile name: at most maxInstances
// of them at once (0: no limit) and at least minDelay seconds between two
// of their starts.
class AudioProfile {
public:
    std::string name;
    unsigned int maxInstances = 0;
    double minDelay = 0.0;
};

// Plays sound files, each play named by an audio id (0 up; -1 for a play
// that did not start). Every member is static and runs on the main thread;
// ended sounds are noticed in the engine's scheduler update, which calls
// their finish callbacks there, once each.
class AudioEngine {
public:
    enum AudioState { ERROR = -1, INITIALIZING = 0, PLAYING = 1, PAUSED = 2 };

    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;

    // Opens the sound output and joins the scheduler; true when sound plays.
    static bool lazyInit();
    // Stops every sound and releases the output; the engine's profiles go.
    static void end();

    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);

    static void setLoop(int audioID, bool loop);
    static bool isLoop(int audioID);
    // 0 to 1.
    static void setVolume(int audioID, float volume);
    static float getVolume(int audioID);

    static void pause(int audioID);
    static void pauseAll();
    static void resume(int audioID);
    static void resumeAll();
    // Stops without calling the finish callback.
    static void stop(int audioID);
    static void stopAll();

    // False for an unknown id or a time outside the sound.
    static bool setCurrentTime(int audioID, float sec);
    static float getCurrentTime(int audioID);
    // TIME_UNKNOWN for an unknown id.
    static float getDuration(int audioID);
    static AudioState getState(int audioID);

    static void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);

    static int getMaxAudioInstance();
    // 1 to kMaxInstances; false otherwise.
    static bool setMaxAudioInstance(int maxInstances);

    static void uncache(const std::string& filePath);
    static void uncacheAll();

    // The profile of a playing sound, or the one registered under a name
    // by a play; null when none.
    static AudioProfile* getProfile(int audioID);
    static AudioProfile* getProfile(const std::string& profileName);
    static AudioProfile* getDefaultProfile();

    // Decodes the file into the cache; the callback hears whether it did.
    static void preload(const std::string& filePath) { preload(filePath, nullptr); }
    static void preload(const std::string& filePath, std::function<void(bool)> callback);

    static constexpr int kMaxInstances = 256;
    static constexpr int kDefaultMaxInstances = 32;
};

}  // namespace experimental
}  // namespace duroz2d

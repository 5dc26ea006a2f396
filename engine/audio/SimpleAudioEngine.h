#pragma once
#include <string>
#include <vector>

namespace DurozDenshion {

// The game's background music and sound effects. This desktop build plays
// nothing yet: every call is recorded, so that the application's pauses,
// resumes and end can be followed; the playing calls join as sound comes.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Ends the instance; the next getInstance makes a fresh one.
    static void end();

    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void pauseAllEffects();
    void resumeAllEffects();
    // Recorded as "playEffect FILE"; the effect's id (none plays: 0).
    unsigned int playEffect(const char* file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);

    // Every call so far, by name ("end" included), across instances.
    static const std::vector<std::string>& recordedCalls();
    static void clearRecordedCalls();

private:
    SimpleAudioEngine() = default;
    ~SimpleAudioEngine() = default;
    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

    static void record(const char* call);
    static void record(std::string call);
};

}  // namespace DurozDenshion

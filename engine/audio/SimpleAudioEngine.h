#pragma once
#include <string>
#include <vector>

namespace DurozDenshion {

// The game's background music and sound effects, on the same sound output
// as the audio engine: one streamed music track, and effects named by
// unsigned effect ids from 1 (0 names no effect). Volumes are 0 to 1.
// Main thread only.
//
// Every call that changes what plays is recorded by its member name, so
// that the application's pauses, resumes and end can be followed.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops every sound and ends the instance; the next getInstance makes a
    // fresh one. Proxies of the old instance read as null from then on.
    static void end();

    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // Desktop output plays the music itself: never deferred.
    bool willPlayBackgroundMusic();
    // From playBackgroundMusic until the music is paused, stopped or ends.
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume();
    void setEffectsVolume(float volume);
    // Pitch 1 is the file's own, pan -1 (left) to 1 (right), gain 0 to 1;
    // 0 when the effect does not play.
    unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* filePath);
    void unloadEffect(const char* filePath);

    // Every recorded call so far ("end" included), across instances.
    static const std::vector<std::string>& recordedCalls();
    static void clearRecordedCalls();

private:
    struct Sounds;

    SimpleAudioEngine();
    ~SimpleAudioEngine();
    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

    static void record(const char* call);
    // Opens the sound output on first use; false when there is none.
    bool output();

    Sounds* _sounds;
};

}  // namespace DurozDenshion

#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace duroz2d {

struct AudioBuffer;
class AudioDecoder;

// One playing sound on one OpenAL source: either a cached buffer, or a
// stream that a worker thread of its own decodes into a queue of buffers
// while it plays. Set loop, gain, pitch and pan before start; every call
// but the worker's comes from the main thread.
class AudioPlayer {
public:
    AudioPlayer() = default;
    // Stops the sound and its worker.
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Plays from the start; false with the reason in *error.
    bool start(std::shared_ptr<AudioBuffer> buffer, std::string* error);
    // Streams: plays once its first buffers are decoded.
    bool start(std::unique_ptr<AudioDecoder> decoder, std::string* error);

    void setLoop(bool loop);
    bool isLoop() const { return _loop; }
    void setGain(float gain);
    float gain() const { return _gain; }
    void setPitch(float pitch);
    // -1 (left) to 1 (right).
    void setPan(float pan);

    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // Negative for a stream that states no length.
    double duration() const { return _duration; }
    double currentTime();
    // False for a time outside the sound, and for any time in a stream
    // that states no length.
    bool setCurrentTime(double seconds);

    // True once the sound has ended on its own (never while paused, never
    // while it loops).
    bool hasEnded();

    // Stops the worker of every stream, for the process's exit: the players
    // of the engines' singletons are never destroyed.
    static void haltAllWorkers();

private:
    bool startSource(std::string* error);
    // Stream: fills and queues one buffer; false at the end of the sound.
    bool queueNext(unsigned int buffer);
    void service();
    void serviceLoop();
    void haltWorker();

    unsigned int _source = 0;
    std::shared_ptr<AudioBuffer> _buffer;
    std::unique_ptr<AudioDecoder> _decoder;
    unsigned int _streamBuffers[4] = {};
    // Buffers from the first that have been queued since the start or the
    // last seek; the worker queues the rest.
    int _freshBuffers = 0;
    // The first frame of each queued stream buffer, oldest first.
    std::deque<int64_t> _queuedStarts;
    int64_t _nextFrame = 0;
    int _sampleRate = 0;
    bool _endOfData = false;
    std::mutex _mutex;
    std::thread _worker;
    std::atomic<bool> _quit{false};
    std::atomic<bool> _ended{false};

    bool _loop = false;
    bool _paused = false;
    float _gain = 1.0f;
    float _pitch = 1.0f;
    float _pan = 0.0f;
    double _duration = 0.0;
};

}  // namespace duroz2d

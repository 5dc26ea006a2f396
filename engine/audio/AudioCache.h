#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace duroz2d {

// A sound decoded whole into one OpenAL buffer. Players hold it while they
// play it, so uncaching a sound never pulls its samples from under a source.
struct AudioBuffer {
    AudioBuffer() = default;
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    unsigned int id = 0;  // the OpenAL buffer name
    int sampleRate = 0;
    int64_t frames = 0;
    double duration() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

// Decoded sounds by full path, shared by both audio engines. Main thread only.
class AudioCache {
public:
    // Sounds whose 16-bit PCM would pass this stream instead of being cached.
    static constexpr int64_t kMaxCachedPcmBytes = int64_t(32) << 20;

    static std::shared_ptr<AudioBuffer> find(const std::string& fullPath);
    // The cached sound, decoded now when it is not; null with the reason in
    // *error, and *tooLong set when only its length kept it out.
    static std::shared_ptr<AudioBuffer> load(const std::string& fullPath, int64_t maxPcmBytes, std::string* error,
                                             bool* tooLong = nullptr);
    static void remove(const std::string& fullPath);
    static void clear();
};

}  // namespace duroz2d

#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Data.h"

typedef struct sf_private_tag SNDFILE;

namespace duroz2d {

// The full path of a sound file in the search paths or packages; false
// with the reason in *error when there is none.
bool findSoundFile(const std::string& file, std::string* fullPath, std::string* error);

// Decodes one sound file (WAV, OGG Vorbis, FLAC, Opus, MP3) into 16-bit
// interleaved PCM. The file's bytes are read whole through FileUtils, so
// sounds in search paths and resource packages decode alike; the decoder
// reads them from memory.
class AudioDecoder {
public:
    // Beyond these a file is refused.
    static constexpr int kMaxChannels = 2;
    static constexpr int kMaxSampleRate = 192000;
    // The frames of a stream that states no length (an Ogg cut short).
    static constexpr int64_t kUnknownLength = -1;
    // Files whose opening failed that open() remembers.
    static constexpr size_t kRememberedFailures = 64;

    AudioDecoder() = default;
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Opens the file at its full path; false with the reason in *error
    // (missing, empty, undecodable, too many channels, rate out of range).
    // The library leaks a little on each file it cannot open, so a file
    // whose bytes failed once is refused again without reaching it.
    bool open(const std::string& fullPath, std::string* error);

    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }
    // The length the file states, kUnknownLength when it states none.
    int64_t frames() const { return _frames; }
    bool lengthKnown() const { return _frames != kUnknownLength; }
    // Seconds, negative for a stream that states no length.
    double duration() const { return lengthKnown() && _sampleRate > 0 ? double(_frames) / _sampleRate : -1.0; }
    // Bytes of the whole sound as 16-bit PCM, as the file states it (0 when
    // it states no length).
    int64_t pcmBytes() const;

    // Reads up to `frames` frames into `out` (room for frames * channels
    // samples); returns the frames read, 0 at the end or on a decoding error.
    int64_t read(int16_t* out, int64_t frames);
    // Moves to a frame from the start; false when the file cannot seek there.
    bool seek(int64_t frame);

    // Used by the decoder's reading callbacks.
    const Data& bytes() const { return _data; }
    int64_t& position() { return _position; }

private:
    Data _data;
    int64_t _position = 0;
    SNDFILE* _file = nullptr;
    int _channels = 0;
    int _sampleRate = 0;
    int64_t _frames = 0;
};

}  // namespace duroz2d

#include "engine/audio/AudioCache.h"

#include <AL/al.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace duroz2d {

namespace {

std::unordered_map<std::string, std::shared_ptr<AudioBuffer>>& entries() {
    static auto* cached = new std::unordered_map<std::string, std::shared_ptr<AudioBuffer>>();
    return *cached;
}

// Frames decoded at a time: the buffer grows with what really decodes,
// never with the length a file claims.
constexpr int64_t kDecodeChunkFrames = 16384;

// Decodes the sound from where it stands into `samples`; false, with the
// samples dropped, once it holds more than `maxPcmBytes` of 16-bit PCM.
bool decodeWhole(AudioDecoder& decoder, int64_t maxPcmBytes, std::vector<int16_t>* samples) {
    const int channels = decoder.channels();
    const int64_t maxFrames = maxPcmBytes / (int64_t(channels) * 2);
    int64_t got = 0;
    // One frame past the bound tells a longer sound from one that fits.
    while (got <= maxFrames) {
        const int64_t want = std::min(kDecodeChunkFrames, maxFrames + 1 - got);
        samples->resize(static_cast<size_t>((got + want) * channels));
        const int64_t n = decoder.read(samples->data() + got * channels, want);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    if (got > maxFrames) {
        std::vector<int16_t>().swap(*samples);
        return false;
    }
    samples->resize(static_cast<size_t>(got * channels));
    return true;
}

}  // namespace

AudioBuffer::~AudioBuffer() {
    if (id != 0) {
        alDeleteBuffers(1, &id);
    }
}

std::shared_ptr<AudioBuffer> AudioCache::find(const std::string& fullPath) {
    auto found = entries().find(fullPath);
    return found == entries().end() ? nullptr : found->second;
}

std::shared_ptr<AudioBuffer> AudioCache::load(const std::string& fullPath, int64_t maxPcmBytes, std::string* error,
                                              bool* tooLong) {
    if (tooLong) {
        *tooLong = false;
    }
    if (auto cached = find(fullPath)) {
        return cached;
    }
    AudioDecoder decoder;
    if (!decoder.open(fullPath, error)) {
        return nullptr;
    }
    std::vector<int16_t> samples;
    if (decoder.pcmBytes() > maxPcmBytes || !decodeWhole(decoder, maxPcmBytes, &samples)) {
        *error = "it is too long to be kept decoded";
        if (tooLong) {
            *tooLong = true;
        }
        return nullptr;
    }
    const int64_t got = static_cast<int64_t>(samples.size()) / decoder.channels();
    if (got <= 0) {
        *error = "its samples do not decode (truncated or damaged)";
        return nullptr;
    }
    auto buffer = std::make_shared<AudioBuffer>();
    alGetError();
    alGenBuffers(1, &buffer->id);
    if (alGetError() != AL_NO_ERROR) {
        buffer->id = 0;
        *error = "no audio buffer is left";
        return nullptr;
    }
    alBufferData(buffer->id, decoder.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), decoder.sampleRate());
    buffer->sampleRate = decoder.sampleRate();
    buffer->frames = got;
    entries()[fullPath] = buffer;
    return buffer;
}

void AudioCache::remove(const std::string& fullPath) { entries().erase(fullPath); }

void AudioCache::clear() { entries().clear(); }

}  // namespace duroz2d

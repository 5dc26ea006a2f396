#include "engine/audio/AudioCache.h"

#include <AL/al.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace duroz2d {

namespace {

std::unordered_map<std::string, std::shared_ptr<AudioBuffer>>& entries() {
    static auto* cached = new std::unordered_map<std::string, std::shared_ptr<AudioBuffer>>();
    return *cached;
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
    if (decoder.pcmBytes() > maxPcmBytes) {
        *error = "it is too long to be kept decoded";
        if (tooLong) {
            *tooLong = true;
        }
        return nullptr;
    }
    std::vector<int16_t> samples(static_cast<size_t>(decoder.frames() * decoder.channels()));
    int64_t got = 0;
    while (got < decoder.frames()) {
        int64_t n = decoder.read(samples.data() + got * decoder.channels(), decoder.frames() - got);
        if (n <= 0) {
            break;
        }
        got += n;
    }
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
                 static_cast<ALsizei>(got * decoder.channels() * 2), decoder.sampleRate());
    buffer->sampleRate = decoder.sampleRate();
    buffer->frames = got;
    entries()[fullPath] = buffer;
    return buffer;
}

void AudioCache::remove(const std::string& fullPath) { entries().erase(fullPath); }

void AudioCache::clear() { entries().clear(); }

}  // namespace duroz2d

// Sound files (WAV, OGG, FLAC, Opus, MP3 through the decoder): a file that
// opens keeps to the decoder's channel and rate limits, reads in chunks
// no larger than asked, and seeks back to its start; and the cache decodes
// it whole within its bound, whatever length the file states (the seeds
// decode past the bound, and some state none).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

// Enough to decode a short sound whole and to stop a long one early.
constexpr int64_t kMaxFramesRead = 1 << 18;
constexpr int64_t kChunk = 4096;
// The cache's bound for the whole decode: every compressed seed decodes
// past it (32 KB is 0.74 s of mono at 22050 Hz).
constexpr int64_t kMaxCachedPcmBytes = 32 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "sound");
    fuzz::writeFile(path, data, size);
    AudioDecoder decoder;
    std::string error;
    if (!decoder.open(path, &error)) {
        return 0;
    }
    if (decoder.channels() < 1 || decoder.channels() > AudioDecoder::kMaxChannels || decoder.sampleRate() < 1 ||
        decoder.sampleRate() > AudioDecoder::kMaxSampleRate ||
        (decoder.frames() < 0 && decoder.frames() != AudioDecoder::kUnknownLength) || decoder.pcmBytes() < 0) {
        fuzz::fail("a sound of %d channels at %d Hz with %lld frames opened", decoder.channels(), decoder.sampleRate(),
                   static_cast<long long>(decoder.frames()));
    }
    std::vector<int16_t> samples(static_cast<size_t>(kChunk * decoder.channels()));
    int64_t total = 0;
    while (total < kMaxFramesRead) {
        const int64_t read = decoder.read(samples.data(), kChunk);
        if (read < 0 || read > kChunk) {
            fuzz::fail("a read of %lld frames gave %lld", static_cast<long long>(kChunk), static_cast<long long>(read));
        }
        if (read == 0) {
            break;
        }
        total += read;
    }
    if (decoder.seek(0)) {
        (void)decoder.read(samples.data(), kChunk);
    }
    // Without a sound device no buffer is made, so nothing stays cached.
    bool tooLong = false;
    if (AudioCache::load(path, kMaxCachedPcmBytes, &error, &tooLong)) {
        AudioCache::clear();
    }
    if (tooLong && error.empty()) {
        fuzz::fail("a sound too long to cache gave no reason");
    }
    return 0;
}

#include "tests/support/SoundFixtures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>

#include "engine/audio/AudioDevice.h"

namespace duroz2d {
namespace test {

namespace {

std::vector<int16_t> toneSamples(const Tone& tone) {
    const int64_t frames = static_cast<int64_t>(tone.seconds * tone.sampleRate);
    std::vector<int16_t> samples(static_cast<size_t>(frames * tone.channels));
    for (int64_t i = 0; i < frames; ++i) {
        const double value = std::sin(2.0 * M_PI * tone.frequency * double(i) / tone.sampleRate);
        for (int c = 0; c < tone.channels; ++c) {
            samples[static_cast<size_t>(i * tone.channels + c)] = static_cast<int16_t>(value * 16000);
        }
    }
    return samples;
}

void putLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

void writeToneWav(const std::string& path, const Tone& tone) {
    std::vector<int16_t> samples = toneSamples(tone);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    putLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, static_cast<uint32_t>(tone.channels), 2);
    putLE(out, static_cast<uint32_t>(tone.sampleRate), 4);
    putLE(out, static_cast<uint32_t>(tone.sampleRate * tone.channels * 2), 4);
    putLE(out, static_cast<uint32_t>(tone.channels * 2), 2);
    putLE(out, 16, 2);
    out += "data";
    putLE(out, dataBytes, 4);
    for (int16_t s : samples) {
        putLE(out, static_cast<uint16_t>(s), 2);
    }
    std::ofstream(path, std::ios::binary) << out;
}

bool writeToneEncoded(const std::string& path, const Tone& tone, int format) {
    SF_INFO info{};
    info.samplerate = tone.sampleRate;
    info.channels = tone.channels;
    info.format = format;
    if (!sf_format_check(&info)) {
        return false;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    std::vector<int16_t> samples = toneSamples(tone);
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / tone.channels);
    // In blocks: the Vorbis encoder fails on one long write.
    bool written = true;
    for (sf_count_t at = 0; at < frames && written; at += 4096) {
        const sf_count_t n = std::min<sf_count_t>(4096, frames - at);
        written = sf_writef_short(file, samples.data() + at * tone.channels, n) == n;
    }
    sf_close(file);
    return written;
}

std::string cutInsideOggPage(const std::string& bytes, size_t page) {
    // A page: "OggS", 22 bytes of fields, the segment count, the segment
    // sizes, then the segments.
    size_t start = 0;
    std::string last;
    for (size_t index = 0; start + 27 <= bytes.size() && bytes.compare(start, 4, "OggS") == 0; ++index) {
        const size_t segments = static_cast<unsigned char>(bytes[start + 26]);
        if (start + 27 + segments > bytes.size()) {
            break;
        }
        size_t end = start + 27 + segments;
        for (size_t i = 0; i < segments; ++i) {
            end += static_cast<unsigned char>(bytes[start + 27 + i]);
        }
        if (end > bytes.size()) {
            break;
        }
        if (index == page) {
            return bytes.substr(0, (start + end) / 2);
        }
        if (page == kLastOggPage && end == bytes.size()) {
            last = bytes.substr(0, (start + end) / 2);
        }
        start = end;
    }
    return last;
}

struct OutputRecorder::Shared {
    std::mutex mutex;
    std::vector<float> left;
};

OutputRecorder::OutputRecorder() : _shared(new Shared()) {
    Shared* shared = _shared;
    AudioDevice::setRenderTap([shared](const float* samples, int frames) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        for (int i = 0; i < frames; ++i) {
            shared->left.push_back(samples[2 * i]);
        }
    });
}

OutputRecorder::~OutputRecorder() {
    AudioDevice::setRenderTap(nullptr);
    delete _shared;
}

std::vector<float> OutputRecorder::left() const {
    std::lock_guard<std::mutex> lock(_shared->mutex);
    return _shared->left;
}

void OutputRecorder::clear() {
    std::lock_guard<std::mutex> lock(_shared->mutex);
    _shared->left.clear();
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

double crossingsPerSecond(const std::vector<float>& samples, int sampleRate) {
    // Only the sounding stretch counts: silence around it has no crossings.
    size_t first = 0, last = samples.size();
    while (first < samples.size() && std::fabs(samples[first]) < 0.01f) {
        ++first;
    }
    while (last > first && std::fabs(samples[last - 1]) < 0.01f) {
        --last;
    }
    if (last - first < 2) {
        return 0.0;
    }
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i) {
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) {
            ++crossings;
        }
    }
    return crossings * double(sampleRate) / double(last - first);
}

}  // namespace test
}  // namespace duroz2d

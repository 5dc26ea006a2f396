#pragma once
#include <string>
#include <vector>

namespace duroz2d {
namespace test {

// A sine tone of 16-bit PCM, written as a plain WAV file byte by byte.
struct Tone {
    double seconds = 0.25;
    int sampleRate = 44100;
    int channels = 1;
    double frequency = 440.0;
};
void writeToneWav(const std::string& path, const Tone& tone);

// The same tone through libsndfile's own encoders; `format` is a libsndfile
// major and minor format (SF_FORMAT_OGG | SF_FORMAT_VORBIS, ...). False when
// the library cannot write it.
bool writeToneEncoded(const std::string& path, const Tone& tone, int format);

// The bytes of an Ogg file cut halfway through its page `page` (0 is the
// first), as a download or a copy that stopped short leaves it: the page
// is incomplete, so the stream states no length. kLastOggPage cuts its last
// page. Empty when the file has no such page.
constexpr size_t kLastOggPage = static_cast<size_t>(-1);
std::string cutInsideOggPage(const std::string& bytes, size_t page);

// Samples of the loopback output while it lives (interleaved stereo).
class OutputRecorder {
public:
    OutputRecorder();
    ~OutputRecorder();
    OutputRecorder(const OutputRecorder&) = delete;
    OutputRecorder& operator=(const OutputRecorder&) = delete;

    std::vector<float> left() const;
    void clear();

private:
    struct Shared;
    Shared* _shared;
};

// The largest magnitude, and the sign changes a second, of the samples.
float peakOf(const std::vector<float>& samples);
double crossingsPerSecond(const std::vector<float>& samples, int sampleRate);

}  // namespace test
}  // namespace duroz2d

#include "engine/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

AudioDecoder* decoderOf(void* user) { return static_cast<AudioDecoder*>(user); }

sf_count_t virtualLength(void* user) { return decoderOf(user)->bytes().getSize(); }

sf_count_t virtualSeek(sf_count_t offset, int whence, void* user) {
    AudioDecoder* decoder = decoderOf(user);
    const sf_count_t size = decoder->bytes().getSize();
    sf_count_t base = whence == SEEK_CUR ? decoder->position() : whence == SEEK_END ? size : 0;
    sf_count_t target = base + offset;
    if (target < 0 || target > size) {
        return -1;
    }
    decoder->position() = target;
    return target;
}

sf_count_t virtualRead(void* out, sf_count_t count, void* user) {
    AudioDecoder* decoder = decoderOf(user);
    const sf_count_t size = decoder->bytes().getSize();
    sf_count_t available = std::max<sf_count_t>(0, size - decoder->position());
    sf_count_t taken = std::min(count, available);
    if (taken > 0) {
        std::memcpy(out, decoder->bytes().getBytes() + decoder->position(), static_cast<size_t>(taken));
        decoder->position() += taken;
    }
    return taken;
}

sf_count_t virtualWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t virtualTell(void* user) { return decoderOf(user)->position(); }

// Files the library could not open, by full path, with what their bytes
// were then: the same bytes are refused with the same reason.
struct FailedOpen {
    ssize_t size = 0;
    size_t digest = 0;
    std::string reason;
};

class FailedOpens {
public:
    const FailedOpen* find(const std::string& fullPath, const Data& bytes) {
        auto found = _byPath.find(fullPath);
        if (found == _byPath.end() || found->second.size != bytes.getSize() ||
            found->second.digest != digestOf(bytes)) {
            return nullptr;
        }
        return &found->second;
    }

    void remember(const std::string& fullPath, const Data& bytes, const std::string& reason) {
        if (_byPath.find(fullPath) == _byPath.end()) {
            if (_order.size() >= AudioDecoder::kRememberedFailures) {
                _byPath.erase(_order.front());
                _order.pop_front();
            }
            _order.push_back(fullPath);
        }
        _byPath[fullPath] = FailedOpen{bytes.getSize(), digestOf(bytes), reason};
    }

private:
    static size_t digestOf(const Data& bytes) {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(bytes.getBytes()), static_cast<size_t>(bytes.getSize())));
    }

    std::unordered_map<std::string, FailedOpen> _byPath;
    std::deque<std::string> _order;
};

std::mutex g_failedOpensMutex;
FailedOpens& failedOpens() {
    static auto* failed = new FailedOpens();
    return *failed;
}

}  // namespace

bool findSoundFile(const std::string& file, std::string* fullPath, std::string* error) {
    FileUtils* files = FileUtils::getInstance();
    // A sound decoded already plays from memory: an absolute path to it
    // needs no look at the disk (a relative one resolves from FileUtils'
    // cache of full paths).
    if (files->isAbsolutePath(file) && AudioCache::find(file)) {
        *fullPath = file;
        return true;
    }
    if (file.empty() || !files->isFileExist(file)) {
        *error = "no such file";
        return false;
    }
    *fullPath = files->fullPathForFilename(file);
    return true;
}

AudioDecoder::~AudioDecoder() {
    if (_file) {
        sf_close(_file);
    }
}

bool AudioDecoder::open(const std::string& fullPath, std::string* error) {
    FileUtils* files = FileUtils::getInstance();
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        *error = "no such file";
        return false;
    }
    _data = files->getDataFromFile(fullPath);
    if (_data.isNull()) {
        *error = "the file is empty or unreadable";
        return false;
    }
    std::lock_guard<std::mutex> lock(g_failedOpensMutex);
    if (const FailedOpen* failed = failedOpens().find(fullPath, _data)) {
        *error = failed->reason;
        return false;
    }
    static SF_VIRTUAL_IO io = {virtualLength, virtualSeek, virtualRead, virtualWrite, virtualTell};
    SF_INFO info{};
    _position = 0;
    _file = sf_open_virtual(&io, SFM_READ, &info, this);
    if (!_file) {
        *error = std::string("not a sound file it can decode (") + sf_strerror(nullptr) + ")";
        failedOpens().remember(fullPath, _data, *error);
        return false;
    }
    if (info.channels < 1 || info.channels > kMaxChannels) {
        *error = "it has " + std::to_string(info.channels) + " channels; at most 2 play";
        return false;
    }
    if (info.samplerate < 1 || info.samplerate > kMaxSampleRate) {
        *error = "its sample rate of " + std::to_string(info.samplerate) + " Hz is out of range";
        return false;
    }
    if (info.frames <= 0) {
        *error = "it holds no samples";
        return false;
    }
    // No SFC_SET_SCALE_FLOAT_INT_READ: it decodes the whole file to find its
    // peak. The library's plain float to 16-bit conversion clips instead.
    _channels = info.channels;
    _sampleRate = info.samplerate;
    _frames = info.frames;
    if (info.frames == SF_COUNT_MAX) {
        // An Ogg stream whose last page is missing: its length is found
        // only by decoding it.
        _frames = kUnknownLength;
        log("AudioDecoder: \"%s\" states no length (cut short or damaged): it plays as far as it decodes",
            fullPath.c_str());
    }
    return true;
}

int64_t AudioDecoder::pcmBytes() const {
    if (!lengthKnown()) {
        return 0;
    }
    const int64_t bytesPerFrame = int64_t(_channels) * 2;
    if (_frames > std::numeric_limits<int64_t>::max() / bytesPerFrame) {
        return std::numeric_limits<int64_t>::max();
    }
    return _frames * bytesPerFrame;
}

int64_t AudioDecoder::read(int16_t* out, int64_t frames) {
    if (!_file || frames <= 0) {
        return 0;
    }
    sf_count_t got = sf_readf_short(_file, out, frames);
    return got > 0 ? got : 0;
}

bool AudioDecoder::seek(int64_t frame) {
    if (!_file || frame < 0 || (lengthKnown() && frame > _frames)) {
        return false;
    }
    return sf_seek(_file, frame, SEEK_SET) >= 0;
}

}  // namespace duroz2d

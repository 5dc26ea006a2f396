#include "engine/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioCache.h"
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
    static SF_VIRTUAL_IO io = {virtualLength, virtualSeek, virtualRead, virtualWrite, virtualTell};
    SF_INFO info{};
    _position = 0;
    _file = sf_open_virtual(&io, SFM_READ, &info, this);
    if (!_file) {
        *error = std::string("not a sound file it can decode (") + sf_strerror(nullptr) + ")";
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
    return true;
}

int64_t AudioDecoder::read(int16_t* out, int64_t frames) {
    if (!_file || frames <= 0) {
        return 0;
    }
    sf_count_t got = sf_readf_short(_file, out, frames);
    return got > 0 ? got : 0;
}

bool AudioDecoder::seek(int64_t frame) {
    if (!_file || frame < 0 || frame > _frames) {
        return false;
    }
    return sf_seek(_file, frame, SEEK_SET) >= 0;
}

}  // namespace duroz2d

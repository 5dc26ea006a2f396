#include "engine/audio/AudioPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"

namespace duroz2d {

namespace {

constexpr int kStreamBufferCount = 4;
constexpr int64_t kStreamBufferFrames = 8192;

// The players whose stream worker runs.
std::mutex g_streamsMutex;
std::set<AudioPlayer*>& streams() {
    static auto* running = new std::set<AudioPlayer*>();
    return *running;
}

ALint sourceState(unsigned int source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

AudioPlayer::~AudioPlayer() {
    haltWorker();
    if (_source != 0) {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
    }
    if (_streamBuffers[0] != 0) {
        alDeleteBuffers(kStreamBufferCount, _streamBuffers);
    }
}

bool AudioPlayer::startSource(std::string* error) {
    alGetError();
    alGenSources(1, &_source);
    if (alGetError() != AL_NO_ERROR) {
        _source = 0;
        *error = "no audio source is left";
        return false;
    }
    alSourcef(_source, AL_GAIN, _gain);
    alSourcef(_source, AL_PITCH, _pitch);
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(_source, AL_POSITION, _pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - _pan * _pan)));
    return true;
}

bool AudioPlayer::start(std::shared_ptr<AudioBuffer> buffer, std::string* error) {
    if (!buffer || !startSource(error)) {
        return false;
    }
    _buffer = std::move(buffer);
    _sampleRate = _buffer->sampleRate;
    _duration = _buffer->duration();
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(_buffer->id));
    alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(_source);
    return true;
}

bool AudioPlayer::start(std::unique_ptr<AudioDecoder> decoder, std::string* error) {
    if (!decoder || !startSource(error)) {
        return false;
    }
    _decoder = std::move(decoder);
    _sampleRate = _decoder->sampleRate();
    _duration = _decoder->duration();
    alGetError();
    alGenBuffers(kStreamBufferCount, _streamBuffers);
    if (alGetError() != AL_NO_ERROR) {
        _streamBuffers[0] = 0;
        *error = "no audio buffer is left";
        return false;
    }
    // One buffer before it plays; the worker decodes the others.
    _freshBuffers = 0;
    if (!queueNext(_streamBuffers[_freshBuffers++])) {
        *error = "its samples do not decode (truncated or damaged)";
        return false;
    }
    alSourcePlay(_source);
    _worker = std::thread(&AudioPlayer::serviceLoop, this);
    std::lock_guard<std::mutex> lock(g_streamsMutex);
    streams().insert(this);
    return true;
}

void AudioPlayer::haltWorker() {
    {
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        streams().erase(this);
    }
    _quit = true;
    if (_worker.joinable()) {
        _worker.join();
    }
}

void AudioPlayer::haltAllWorkers() {
    std::set<AudioPlayer*> running;
    {
        std::lock_guard<std::mutex> lock(g_streamsMutex);
        running.swap(streams());
    }
    for (AudioPlayer* player : running) {
        player->_quit = true;
        if (player->_worker.joinable()) {
            player->_worker.join();
        }
    }
}

bool AudioPlayer::queueNext(unsigned int buffer) {
    if (_endOfData) {
        return false;
    }
    const int channels = _decoder->channels();
    std::vector<int16_t> samples(static_cast<size_t>(kStreamBufferFrames * channels));
    int64_t start = _nextFrame;
    int64_t got = _decoder->read(samples.data(), kStreamBufferFrames);
    if (got <= 0 && _loop && _nextFrame > 0 && _decoder->seek(0)) {
        start = _nextFrame = 0;
        got = _decoder->read(samples.data(), kStreamBufferFrames);
    }
    if (got <= 0) {
        _endOfData = true;
        return false;
    }
    _nextFrame += got;
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(got * channels * 2), _sampleRate);
    alSourceQueueBuffers(_source, 1, &buffer);
    _queuedStarts.push_back(start);
    return true;
}

void AudioPlayer::service() {
    while (_freshBuffers < kStreamBufferCount && queueNext(_streamBuffers[_freshBuffers])) {
        ++_freshBuffers;
    }
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        if (!_queuedStarts.empty()) {
            _queuedStarts.pop_front();
        }
        queueNext(buffer);
    }
    if (_paused || sourceState(_source) != AL_STOPPED) {
        return;
    }
    if (!_queuedStarts.empty()) {
        alSourcePlay(_source);  // the decoder fell behind: go on where it stopped
    } else {
        _ended = true;
    }
}

void AudioPlayer::serviceLoop() {
    while (!_quit.load()) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            service();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void AudioPlayer::setLoop(bool loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    _loop = loop;
    if (_source != 0 && _buffer) {
        alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioPlayer::setGain(float gain) {
    _gain = gain;
    if (_source != 0) {
        alSourcef(_source, AL_GAIN, gain);
    }
}

void AudioPlayer::setPitch(float pitch) { _pitch = pitch > 0.0f ? pitch : 1.0f; }

void AudioPlayer::setPan(float pan) { _pan = std::max(-1.0f, std::min(1.0f, pan)); }

void AudioPlayer::pause() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_source != 0 && !_paused && !_ended) {
        _paused = true;
        alSourcePause(_source);
    }
}

void AudioPlayer::resume() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_source != 0 && _paused) {
        _paused = false;
        alSourcePlay(_source);
    }
}

double AudioPlayer::currentTime() {
    if (_source == 0 || _sampleRate <= 0) {
        return 0.0;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    int64_t frame = offset;
    if (_decoder) {
        if (_queuedStarts.empty()) {
            if (!_ended) {
                return 0.0;
            }
            return _duration >= 0.0 ? _duration : double(_nextFrame) / _sampleRate;
        }
        frame += _queuedStarts.front();
    }
    const double seconds = double(frame) / _sampleRate;
    return _duration < 0.0 ? seconds : std::min(_duration, seconds);
}

bool AudioPlayer::setCurrentTime(double seconds) {
    if (_source == 0 || !(seconds >= 0.0) || seconds >= _duration) {
        return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    const int64_t frame = static_cast<int64_t>(seconds * _sampleRate);
    if (!_decoder) {
        alSourcei(_source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        return true;
    }
    if (!_decoder->seek(frame)) {
        return false;
    }
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
    _queuedStarts.clear();
    _nextFrame = frame;
    _endOfData = false;
    _ended = false;
    _freshBuffers = 0;
    if (queueNext(_streamBuffers[_freshBuffers])) {
        ++_freshBuffers;
    }
    if (!_paused) {
        alSourcePlay(_source);
    }
    return true;
}

bool AudioPlayer::hasEnded() {
    if (_source == 0 || _paused) {
        return false;
    }
    if (_decoder) {
        return _ended.load();
    }
    return !_loop && sourceState(_source) == AL_STOPPED;
}

}  // namespace duroz2d

#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>

namespace duroz2d {

const Data Data::Null;

Data::Data(const Data& other) { copy(other._bytes, other._size); }

Data::Data(Data&& other) noexcept : _bytes(other._bytes), _size(other._size) {
    other._bytes = nullptr;
    other._size = 0;
}

Data::~Data() { clear(); }

Data& Data::operator=(const Data& other) {
    if (this != &other) {
        copy(other._bytes, other._size);
    }
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other) {
        clear();
        _bytes = other._bytes;
        _size = other._size;
        other._bytes = nullptr;
        other._size = 0;
    }
    return *this;
}

void Data::copy(const unsigned char* bytes, ssize_t size) {
    clear();
    if (bytes && size > 0) {
        _bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
        if (_bytes) {
            std::memcpy(_bytes, bytes, static_cast<size_t>(size));
            _size = size;
        }
    }
}

void Data::fastSet(unsigned char* bytes, ssize_t size) {
    if (bytes != _bytes) {
        std::free(_bytes);
    }
    _bytes = bytes;
    _size = bytes ? size : 0;
}

void Data::clear() {
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

unsigned char* Data::takeBuffer(ssize_t* size) {
    unsigned char* buffer = _bytes;
    if (size) {
        *size = _size;
    }
    _bytes = nullptr;
    _size = 0;
    return buffer;
}

std::string Data::toString() const {
    return isNull() ? std::string() : std::string(reinterpret_cast<const char*>(_bytes), static_cast<size_t>(_size));
}

void ResizableBufferAdapter<Data>::resize(size_t size) {
    size_t old = static_cast<size_t>(_buffer->getSize());
    if (old == size) {
        return;
    }
    ssize_t oldSize = 0;
    unsigned char* bytes = _buffer->takeBuffer(&oldSize);
    auto* grown = static_cast<unsigned char*>(std::realloc(bytes, size ? size : 1));
    if (!grown) {
        std::free(bytes);
        return;
    }
    _buffer->fastSet(grown, static_cast<ssize_t>(size));
}

}  // namespace duroz2d

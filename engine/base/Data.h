#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace duroz2d {

// An owned block of bytes, as whole-file reads return it.
class Data {
public:
    static const Data Null;

    Data() = default;
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    ssize_t getSize() const { return _size; }

    // Copies the bytes.
    void copy(const unsigned char* bytes, ssize_t size);
    // Takes ownership of a buffer allocated with malloc.
    void fastSet(unsigned char* bytes, ssize_t size);
    void clear();
    bool isNull() const { return _bytes == nullptr || _size <= 0; }
    // Hands the buffer (malloc'd) to the caller and leaves this empty.
    unsigned char* takeBuffer(ssize_t* size);

    std::string toString() const;

private:
    unsigned char* _bytes = nullptr;
    ssize_t _size = 0;
};

// Lets file reads fill any growable byte container.
class ResizableBuffer {
public:
    virtual ~ResizableBuffer() = default;
    virtual void resize(size_t size) = 0;
    virtual void* buffer() const = 0;
};

template <typename T>
class ResizableBufferAdapter;

template <typename CharT, typename Traits, typename Allocator>
class ResizableBufferAdapter<std::basic_string<CharT, Traits, Allocator>> : public ResizableBuffer {
    using BufferType = std::basic_string<CharT, Traits, Allocator>;
    BufferType* _buffer;

public:
    explicit ResizableBufferAdapter(BufferType* buffer) : _buffer(buffer) {}
    void resize(size_t size) override { _buffer->resize((size + sizeof(CharT) - 1) / sizeof(CharT)); }
    void* buffer() const override { return _buffer->empty() ? nullptr : &_buffer->front(); }
};

template <typename T, typename Allocator>
class ResizableBufferAdapter<std::vector<T, Allocator>> : public ResizableBuffer {
    using BufferType = std::vector<T, Allocator>;
    BufferType* _buffer;

public:
    explicit ResizableBufferAdapter(BufferType* buffer) : _buffer(buffer) {}
    void resize(size_t size) override { _buffer->resize((size + sizeof(T) - 1) / sizeof(T)); }
    void* buffer() const override { return _buffer->empty() ? nullptr : &_buffer->front(); }
};

template <>
class ResizableBufferAdapter<Data> : public ResizableBuffer {
    Data* _buffer;

public:
    explicit ResizableBufferAdapter(Data* buffer) : _buffer(buffer) {}
    void resize(size_t size) override;
    void* buffer() const override { return _buffer->getBytes(); }
};

}  // namespace duroz2d

#pragma once
#include <cstdint>

namespace duroz2d {

class Texture2D;

// Turns the bytes of a texture stored in a resource package into a
// texture. Installed in the texture cache by whoever mounts packages; the
// cache never owns or deletes it, hence no virtual destructor (and a
// protected one, so nobody deletes a reader through this base).
class Texture2DPkgReader {
public:
    // A new texture holding one reference for the caller, or null. Reads
    // no byte past data + length. Main thread only: it makes GL calls.
    virtual Texture2D* readTexture(const uint8_t* data, int32_t length) = 0;

protected:
    ~Texture2DPkgReader() = default;
};

}  // namespace duroz2d

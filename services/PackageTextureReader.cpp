#include "services/PackageTextureReader.h"

#include <GL/glew.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Texture2D.h"
#include "services/PackageTextureFormat.h"

namespace duroz2d {
namespace brinmar {

namespace {

const char* kNoType = "NoType!";

GLuint createSampledTexture() {
    GL::pixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint name = GL::genTexture();
    GL::bindTexture2D(name);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL::texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

void upload(const PackageTextureLayout& layout, uint32_t width, uint32_t height, const uint8_t* bytes,
            size_t length) {
    if (layout.compressed) {
        GL::compressedTexImage2D(layout.format, static_cast<int>(width), static_cast<int>(height), length, bytes);
    } else {
        GL::texImage2D(static_cast<int>(width), static_cast<int>(height), layout.format, layout.type, bytes);
    }
}

// What is uploaded: the stored image, or its halved copy, and the scale the
// engine sizes are taken with.
struct Upload {
    uint32_t width;
    uint32_t height;
    uint32_t scale;
};

// Whether `length` bytes hold an image of the header's size; logs why not.
bool holdsImage(const PackageTextureHeader& header, uint32_t length, uint64_t needed, const char* part) {
    if (needed <= length) {
        return true;
    }
    log("PackageTextureReader: no texture: its %ux%u pixels of type %u need %llu bytes, it has %u%s", header.width,
        header.height, header.type, static_cast<unsigned long long>(needed), length, part);
    return false;
}

Texture2D* makeTexture(GLuint name, const Upload& image, bool flag, PixelFormat format) {
    const int wide = static_cast<int>(uint64_t(image.width) * image.scale / 10);
    const int high = static_cast<int>(uint64_t(image.height) * image.scale / 10);
    auto* texture = new Texture2D();
    if (!texture->initWithCustomData(name, wide, high, flag, Size(float(wide), float(high)), format)) {
        texture->release();
        return nullptr;
    }
    return texture;
}

}  // namespace

Texture2D* PackageTextureReader::readTexture(const uint8_t* data, int32_t length) {
    PackageTextureHeader header;
    std::string problem;
    if (!readPackageTextureHeader(data, length, &header, &problem)) {
        log("PackageTextureReader: no texture: %s", problem.c_str());
        return nullptr;
    }
    PackageTextureLayout layout;
    if (!packageTextureLayout(header.type, &layout)) {
        // Nothing is made yet: an assertion that leaves through the script
        // engine leaks no texture.
        DUROZ_ASSERT(false, kNoType);
        return nullptr;
    }
    const bool hasAlpha = static_cast<int32_t>(header.alphaLength) > 0;
    const bool alphaUploadable = hasAlpha && layout.compressed;
    if (hasAlpha && !alphaUploadable) {
        DUROZ_ASSERT(false, kNoType);
    }
    const uint64_t needed = packageTextureImageBytes(layout, header.width, header.height);
    if (!holdsImage(header, header.pixelLength, needed, "") ||
        (alphaUploadable && !holdsImage(header, header.alphaLength, needed, " of alpha"))) {
        return nullptr;
    }
    const uint8_t* pixels = data + header.headerLength;
    const bool flag = header.engineFlag() || layout.compressed;

    Upload image{header.width, header.height, header.scale};
    const GLuint name = createSampledTexture();
    if (header.type == kTextureTypeRGBA4444 && shouldHalveTexture(header.level, _autoScaleLevel) &&
        header.width >= 2 && header.height >= 2) {
        std::vector<uint8_t> halved(size_t(header.width / 2) * (header.height / 2) * 2);
        halveRGBA4444(pixels, header.width, header.height, halved.data());
        image = {header.width / 2u, header.height / 2u, header.scale * 2u};
        upload(layout, image.width, image.height, halved.data(), halved.size());
    } else {
        upload(layout, image.width, image.height, pixels, header.pixelLength);
    }
    Texture2D* texture = makeTexture(name, image, flag, layout.pixelFormat);
    if (!texture) {
        log("PackageTextureReader: no texture: it is %ux%u at scale %u", header.width, header.height, header.scale);
        return nullptr;
    }
    if (!alphaUploadable) {
        return texture;
    }
    const GLuint alphaName = createSampledTexture();
    upload(layout, image.width, image.height, pixels + header.pixelLength, header.alphaLength);
    Texture2D* alpha = makeTexture(alphaName, image, true, layout.pixelFormat);
    texture->setAlphaTexture(alpha);
    DUROZ_SAFE_RELEASE(alpha);
    return texture;
}

}  // namespace brinmar
}  // namespace duroz2d

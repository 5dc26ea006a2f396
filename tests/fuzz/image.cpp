// Images (PNG, JPEG and whatever else the format detection takes): a
// decoded image holds every byte its size and format promise; a small one
// saved as PNG loads back at the same size.
#include <cstdint>
#include <string>

#include "engine/platform/Image.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string saved = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "saved.png");
    auto* image = new Image();
    if (image->initWithImageData(data, static_cast<ssize_t>(size))) {
        const int width = image->getWidth();
        const int height = image->getHeight();
        if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
            fuzz::fail("a decoded image of %dx%d", width, height);
        }
        if (!image->isCompressed()) {
            const uint64_t needed = uint64_t(width) * uint64_t(height) * uint64_t(image->getBitPerPixel()) / 8;
            if (image->getDataLen() < 0 || uint64_t(image->getDataLen()) < needed) {
                fuzz::fail("a %dx%d image of %d bits a pixel holds %zd bytes", width, height, image->getBitPerPixel(),
                           image->getDataLen());
            }
            volatile unsigned char last = image->getData()[needed - 1];
            (void)last;
            if (width * height <= 4096 && image->saveToFile(saved, false)) {
                auto* back = new Image();
                if (!back->initWithImageFile(saved) || back->getWidth() != width || back->getHeight() != height) {
                    fuzz::fail("a %dx%d image saved as PNG does not load back at its size", width, height);
                }
                back->release();
            }
        }
    }
    image->release();
    return 0;
}

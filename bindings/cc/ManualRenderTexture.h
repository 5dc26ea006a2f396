#pragma once

#include "engine/2d/RenderTexture.h"
#include "engine/platform/Image.h"

namespace duroz2d {

// RenderTexture::newImage hands its caller a new image to release. A script
// cannot release it, so it gets the image as it gets every other object:
// owned by the autorelease pool, and kept longer with retain().
inline Image* newImageForScripts(RenderTexture* texture, bool flipImage = true) {
    Image* image = texture->newImage(flipImage);
    if (image) {
        image->autorelease();
    }
    return image;
}

}  // namespace duroz2d

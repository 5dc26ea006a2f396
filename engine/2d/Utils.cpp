#include "engine/2d/Utils.h"

#include <cstring>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {
namespace utils {

namespace {

std::string capturePath(const std::string& filename) {
    if (!filename.empty() && filename[0] == '/') {
        return filename;
    }
    return FileUtils::getInstance()->getWritablePath() + filename;
}

// The framebuffer as RGBA rows, top row first; false without a context.
bool readFramebuffer(GLView* view, std::vector<unsigned char>* pixels, int* width, int* height) {
    if (!view || !GL::isContextCurrent()) {
        return false;
    }
    const Size size = view->getFrameSize();
    *width = static_cast<int>(size.width) * view->getRetinaFactor();
    *height = static_cast<int>(size.height) * view->getRetinaFactor();
    if (*width <= 0 || *height <= 0) {
        return false;
    }
    const size_t row = static_cast<size_t>(*width) * 4;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(*height));
    GL::readPixels(0, 0, *width, *height, bottomUp.data());
    pixels->resize(bottomUp.size());
    for (int y = 0; y < *height; ++y) {
        std::memcpy(pixels->data() + row * static_cast<size_t>(y),
                    bottomUp.data() + row * static_cast<size_t>(*height - 1 - y), row);
    }
    return true;
}

}  // namespace

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename) {
    const std::string path = capturePath(filename);
    Director::getInstance()->runAfterNextDraw([afterCaptured, path] {
        std::vector<unsigned char> pixels;
        int width = 0;
        int height = 0;
        bool written = false;
        if (readFramebuffer(Director::getInstance()->getOpenGLView(), &pixels, &width, &height)) {
            auto* image = new Image();
            written = image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8) &&
                      image->saveToFile(path, false);
            image->release();
        }
        if (afterCaptured) {
            afterCaptured(written, path);
        }
    });
}

std::vector<Node*> findChildren(const Node& node, const std::string& name) {
    std::vector<Node*> found;
    node.enumerateChildren(name, [&found](Node* child) {
        found.push_back(child);
        return false;
    });
    return found;
}

}  // namespace utils
}  // namespace duroz2d

#include "engine/2d/RenderTexture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/RenderTargetTexture.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
    return initAndAutorelease(new RenderTexture(), [&](RenderTexture* made) {
        return made->initWithWidthAndHeight(w, h, format, depthStencilFormat);
    });
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) { return create(w, h, format, 0); }

RenderTexture* RenderTexture::create(int w, int h) { return create(w, h, Texture2D::PixelFormat::RGBA8888, 0); }

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    releaseGL();
    if (_sprite) {
        _sprite->release();
    }
}

void RenderTexture::releaseGL() {
    GL::deleteFramebuffer(_fbo);
    GL::deleteRenderbuffer(_depthStencilBuffer);
    _fbo = 0;
    _depthStencilBuffer = 0;
    if (_texture) {
        _texture->release();
        _texture = nullptr;
    }
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    const double pixelsWide = double(w) * scale;
    const double pixelsHigh = double(h) * scale;
    if (w <= 0 || h <= 0 || pixelsWide > kMaxSide || pixelsHigh > kMaxSide ||
        pixelsWide * pixelsHigh * 4 > double(Image::kMaxDataBytes)) {
        log("RenderTexture: a render texture of %d x %d is refused (sides from 1 to %d pixels, at most %zu bytes)", w,
            h, kMaxSide, Image::kMaxDataBytes);
        return false;
    }
    if (format != Texture2D::PixelFormat::RGBA8888 && format != Texture2D::PixelFormat::RGB888 &&
        format != Texture2D::PixelFormat::RGBA4444 && format != Texture2D::PixelFormat::RGB565 &&
        format != Texture2D::PixelFormat::RGB5A1) {
        format = Texture2D::PixelFormat::RGBA8888;
    }
    releaseGL();
    _pixelsWide = int(pixelsWide);
    _pixelsHigh = int(pixelsHigh);

    // Drawn as RGBA bytes whatever the format asked: every format named above
    // reads back from such a texture.
    const std::vector<unsigned char> zeros(size_t(_pixelsWide) * size_t(_pixelsHigh) * 4, 0);
    const GLuint name = newRenderTargetTexture(_pixelsWide, _pixelsHigh, zeros.data());
    _texture = new Texture2D();
    if (!_texture->initWithCustomData(name, _pixelsWide, _pixelsHigh, true, Size(float(_pixelsWide), float(_pixelsHigh)),
                                      Texture2D::PixelFormat::RGBA8888)) {
        releaseGL();
        return false;
    }
    if (name != 0) {
        const GLuint old = GL::getFramebufferBinding();
        _fbo = GL::genFramebuffer();
        GL::bindFramebuffer(_fbo);
        if (!GL::framebufferTexture2D(name)) {
            log("RenderTexture: the framebuffer of %d x %d could not be made; nothing is drawn into it", w, h);
        }
        if (depthStencilFormat != 0) {
            _depthStencilBuffer = GL::attachDepthStencilBuffer(_pixelsWide, _pixelsHigh, depthStencilFormat);
        }
        GL::bindFramebuffer(old);
    }
    setContentSize(Size(float(w), float(h)));

    Sprite* sprite = Sprite::createWithTexture(_texture);
    if (sprite) {
        // The framebuffer's rows run from the bottom; the sprite's from the top.
        sprite->setFlippedY(true);
        sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        sprite->setContentSize(Size(float(w), float(h)));
    }
    setSprite(sprite);
    _clearFlags = 0;
    _clearColor = Color4F(0, 0, 0, 0);
    _clearDepth = 1.0f;
    _clearStencil = 0;
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) {
        return;
    }
    if (sprite) {
        sprite->retain();
    }
    if (_sprite) {
        _sprite->release();
    }
    _sprite = sprite;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    _virtualViewport = true;
    _rtTextureRect = Rect(rtBegin.x, rtBegin.y, fullRect.size.width, fullRect.size.height);
    _fullRect = fullRect;
    _fullViewport = fullViewport;
}

void RenderTexture::recyclePools(Renderer* renderer) {
    if (renderer->getEmptiedCount() != _poolFrame) {
        _poolFrame = renderer->getEmptiedCount();
        _passesUsed = 0;
        _clearsUsed = 0;
    }
}

void RenderTexture::begin() {
    if (!_texture) {
        return;
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    recyclePools(renderer);
    if (_passesUsed == _passes.size()) {
        _passes.push_back(std::make_unique<Pass>());
    }
    Pass* pass = _passes[_passesUsed++].get();
    // The texture must outlive the commands that draw into it.
    renderer->retainUntilRendered(this);
    pass->group.init(_globalZOrder);
    renderer->addCommand(&pass->group);
    renderer->pushGroup(pass->group.getRenderQueueID());
    pass->begin.init(_globalZOrder);
    pass->begin.func = [this, pass] { onBegin(pass); };
    renderer->addCommand(&pass->begin);
    _open.push_back(pass);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    _clearColor = Color4F(r, g, b, a);
    begin();
    queueClear(GL_COLOR_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    _clearColor = Color4F(r, g, b, a);
    _clearDepth = depthValue;
    begin();
    queueClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    _clearColor = Color4F(r, g, b, a);
    _clearDepth = depthValue;
    _clearStencil = stencilValue;
    begin();
    queueClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void RenderTexture::end() {
    if (_open.empty()) {
        return;  // an end without its begin
    }
    Pass* pass = _open.back();
    _open.pop_back();
    Renderer* renderer = Director::getInstance()->getRenderer();
    pass->end.init(_globalZOrder);
    pass->end.func = [this, pass] { onEnd(pass); };
    renderer->addCommand(&pass->end);
    renderer->popGroup();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearDepth(float depthValue) {
    _clearDepth = depthValue;
    begin();
    queueClear(GL_DEPTH_BUFFER_BIT);
    end();
}

void RenderTexture::clearStencil(int stencilValue) {
    _clearStencil = stencilValue;
    begin();
    queueClear(GL_STENCIL_BUFFER_BIT);
    end();
}

void RenderTexture::queueClear(unsigned int flags) {
    if (_open.empty()) {
        return;
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (_clearsUsed == _clears.size()) {
        _clears.push_back(std::make_unique<CustomCommand>());
    }
    CustomCommand* command = _clears[_clearsUsed++].get();
    command->init(_globalZOrder);
    const Color4F color = _clearColor;
    const float depth = _clearDepth;
    const int stencil = _clearStencil;
    command->func = [flags, color, depth, stencil] {
        GL::clearColor(color.r, color.g, color.b, color.a);
        GL::clearDepth(depth);
        GL::clearStencil(stencil);
        GL::depthMask(true);
        GL::stencilMask(0xFF);
        GL::clear(flags);
    };
    renderer->addCommand(command);
}

void RenderTexture::onBegin(Pass* pass) {
    Director* director = Director::getInstance();
    pass->oldFbo = GL::getFramebufferBinding();
    GL::getViewport(pass->oldViewport);
    pass->oldProjection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    GL::bindFramebuffer(_fbo);
    const Size& size = getContentSize();
    if (_virtualViewport) {
        // The part rtTextureRect of fullRect, in the view fullViewport spans.
        const float scaleX = _fullViewport.size.width / std::max(1.0f, _fullRect.size.width);
        const float scaleY = _fullViewport.size.height / std::max(1.0f, _fullRect.size.height);
        GL::viewport(int(-_rtTextureRect.origin.x * scaleX), int(-_rtTextureRect.origin.y * scaleY),
                     int(_fullViewport.size.width), int(_fullViewport.size.height));
    } else {
        GL::viewport(0, 0, _pixelsWide, _pixelsHigh);
    }
    if (!_keepMatrix) {
        // The texture's own points, or the whole view a virtual viewport
        // takes its part of.
        const Rect view = _virtualViewport ? _fullRect : Rect(0, 0, size.width, size.height);
        Mat4 projection;
        Mat4::createOrthographicOffCenter(view.getMinX(), view.getMaxX(), view.getMinY(), view.getMaxY(), -1024, 1024,
                                          &projection);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    }
}

void RenderTexture::onEnd(Pass* pass) {
    GL::bindFramebuffer(pass->oldFbo);
    GL::viewport(pass->oldViewport[0], pass->oldViewport[1], pass->oldViewport[2], pass->oldViewport[3]);
    Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, pass->oldProjection);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    if (_sprite && renderer) {
        // Centred on the node's position.
        _sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        _sprite->setPosition(Vec2::ZERO);
        _sprite->visit(renderer, _modelViewTransform, parentFlags);
    }
    if (_autoDraw && renderer) {
        draw(renderer, _modelViewTransform, parentFlags);
    }
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_autoDraw || !renderer) {
        return;
    }
    begin();
    if (_clearFlags != 0) {
        queueClear(_clearFlags);
    }
    sortAllChildren();
    for (ssize_t i = 0; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        if (child != _sprite) {
            child->visit(renderer, transform, flags);
        }
    }
    end();
}

void RenderTexture::flushQueuedDrawing() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer->isRendering()) {
        renderer->render();
    }
}

Image* RenderTexture::newImage(bool flipImage) {
    if (!_texture) {
        return nullptr;
    }
    const size_t rowBytes = size_t(_pixelsWide) * 4;
    std::vector<unsigned char> pixels(rowBytes * size_t(_pixelsHigh), 0);
    if (_fbo != 0) {
        flushQueuedDrawing();
        const GLuint old = GL::getFramebufferBinding();
        GL::bindFramebuffer(_fbo);
        GL::pixelStorei(GL_PACK_ALIGNMENT, 1);
        GL::readPixels(0, 0, _pixelsWide, _pixelsHigh, pixels.data());
        GL::bindFramebuffer(old);
        if (flipImage) {
            std::vector<unsigned char> row(rowBytes);
            for (int top = 0, bottom = _pixelsHigh - 1; top < bottom; ++top, --bottom) {
                unsigned char* a = pixels.data() + size_t(top) * rowBytes;
                unsigned char* b = pixels.data() + size_t(bottom) * rowBytes;
                std::memcpy(row.data(), a, rowBytes);
                std::memcpy(a, b, rowBytes);
                std::memcpy(b, row.data(), rowBytes);
            }
        }
    }
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), ssize_t(pixels.size()), _pixelsWide, _pixelsHigh, 8, true)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool RenderTexture::checkedFileName(const std::string& filename, std::string* fullPath) const {
    FileUtils* files = FileUtils::getInstance();
    bool parent = false;
    for (size_t start = 0; start <= filename.size();) {
        size_t slash = filename.find_first_of("/\\", start);
        if (slash == std::string::npos) {
            slash = filename.size();
        }
        if (filename.compare(start, slash - start, "..") == 0 && slash - start == 2) {
            parent = true;
        }
        start = slash + 1;
    }
    if (filename.empty() || files->isAbsolutePath(filename) || filename[0] == '/' || filename[0] == '\\' || parent) {
        log("RenderTexture::saveToFile: \"%s\" is refused: names are relative to the writable path, without \"..\"",
            filename.c_str());
        return false;
    }
    *fullPath = files->getWritablePath() + filename;
    return true;
}

static bool endsWith(const std::string& text, const char* ending) {
    const size_t n = std::strlen(ending);
    if (text.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != ending[i]) {
            return false;
        }
    }
    return true;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&)> callback) {
    if (!endsWith(filename, ".png") && !endsWith(filename, ".jpg") && !endsWith(filename, ".jpeg")) {
        log("RenderTexture::saveToFile: \"%s\" names no format (.png, .jpg or .jpeg)", filename.c_str());
        return false;
    }
    std::string fullPath;
    if (!checkedFileName(filename, &fullPath)) {
        return false;
    }
    return writeFile(fullPath, isRGBA && endsWith(filename, ".png"), callback);
}

bool RenderTexture::saveToFile(const std::string& filename, Image::Format format, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&)> callback) {
    if (format != Image::Format::PNG && format != Image::Format::JPG) {
        log("RenderTexture::saveToFile: only PNG (%d) and JPG (%d) are written", int(Image::Format::PNG),
            int(Image::Format::JPG));
        return false;
    }
    std::string fullPath;
    if (!checkedFileName(filename, &fullPath)) {
        return false;
    }
    // The written format is the one asked for, whatever the name ends in.
    if (format == Image::Format::PNG && !endsWith(fullPath, ".png")) {
        fullPath += ".png";
    } else if (format == Image::Format::JPG && !endsWith(fullPath, ".jpg") && !endsWith(fullPath, ".jpeg")) {
        fullPath += ".jpg";
    }
    return writeFile(fullPath, isRGBA && format == Image::Format::PNG, callback);
}

bool RenderTexture::writeFile(const std::string& fullPath, bool isRGBA,
                              const std::function<void(RenderTexture*, const std::string&)>& callback) {
    Image* image = newImage(true);
    if (!image) {
        return false;
    }
    const bool written = image->saveToFile(fullPath, !isRGBA);
    image->release();
    if (!written) {
        log("RenderTexture::saveToFile: \"%s\" could not be written", fullPath.c_str());
        return false;
    }
    if (callback) {
        callback(this, fullPath);
    }
    return true;
}

}  // namespace duroz2d

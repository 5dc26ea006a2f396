#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "engine/2d/Node.h"
#include "engine/platform/Image.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

class Sprite;

// A texture that nodes draw into. Between begin and end every node visited
// draws into the texture's framebuffer, whose points run from its bottom
// left; the node itself shows the texture through its sprite, centred on
// the node. The drawing is queued like any other: it reaches the texture
// when the frame (or newImage, saveToFile) renders the queue. Without a GL
// context every call runs and images come out transparent, of the size.
class RenderTexture : public Node {
public:
    // The largest side a render texture takes, in pixels.
    static constexpr int kMaxSide = Image::kMaxSide;

    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
    static RenderTexture* create(int w, int h);

    RenderTexture();
    ~RenderTexture() override;

    // Sides of 0 or less, above kMaxSide or whose pixels pass Image's byte
    // limit are refused with a line. A depthStencilFormat of 0 asks for none.
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    void end();
    // begin, a clear of the colour, end.
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    void clearStencil(int stencilValue);

    // A new image of the texture's pixels (not autoreleased: the caller
    // owns it), top row first when flipImage; null before init.
    Image* newImage(bool flipImage = true);
    // Writes the pixels to a file under the writable path. Absolute names
    // and names with ".." parts are refused with a line. The name-only form
    // takes the format from ".png", ".jpg" or ".jpeg"; isRGBA false drops
    // the alpha of a PNG. The callback is told once the file is written.
    bool saveToFile(const std::string& filename, bool isRGBA = true,
                    std::function<void(RenderTexture*, const std::string&)> callback = nullptr);
    bool saveToFile(const std::string& filename, Image::Format format, bool isRGBA = true,
                    std::function<void(RenderTexture*, const std::string&)> callback = nullptr);

    unsigned int getClearFlags() const { return _clearFlags; }
    void setClearFlags(unsigned int flags) { _clearFlags = flags; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& color) { _clearColor = color; }
    float getClearDepth() const { return _clearDepth; }
    void setClearDepth(float depth) { _clearDepth = depth; }
    int getClearStencil() const { return _clearStencil; }
    void setClearStencil(int stencil) { _clearStencil = stencil; }
    bool isAutoDraw() const { return _autoDraw; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    // Keeps the director's projection while drawing into the texture.
    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
    // Draws into the part of the texture that rect is of fullRect, as if
    // fullViewport were the whole view.
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);

    Sprite* getSprite() const { return _sprite; }
    // Retained.
    void setSprite(Sprite* sprite);
    Texture2D* getTexture() const { return _texture; }
    GLuint getFramebuffer() const { return _fbo; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    // One begin-to-end of a frame: its group of commands and the state it
    // puts back.
    struct Pass {
        GroupCommand group;
        CustomCommand begin;
        CustomCommand end;
        GLuint oldFbo = 0;
        int oldViewport[4] = {0, 0, 0, 0};
        Mat4 oldProjection;
    };
    // The commands of a pass or clear live until the renderer has drawn or
    // dropped its queues; a new frame's first use starts the pools over.
    void recyclePools(Renderer* renderer);
    void onBegin(Pass* pass);
    void onEnd(Pass* pass);
    void queueClear(unsigned int flags);
    // Renders what is queued, unless the renderer is drawing now.
    void flushQueuedDrawing();
    bool checkedFileName(const std::string& filename, std::string* fullPath) const;
    bool writeFile(const std::string& fullPath, bool isRGBA,
                   const std::function<void(RenderTexture*, const std::string&)>& callback);
    void releaseGL();

    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    GLuint _fbo = 0;
    GLuint _depthStencilBuffer = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;

    unsigned int _clearFlags = 0;
    Color4F _clearColor{0, 0, 0, 0};
    float _clearDepth = 1.0f;
    int _clearStencil = 0;
    bool _autoDraw = false;
    bool _keepMatrix = false;
    bool _virtualViewport = false;
    Rect _rtTextureRect;
    Rect _fullRect;
    Rect _fullViewport;

    std::vector<std::unique_ptr<Pass>> _passes;
    std::vector<std::unique_ptr<CustomCommand>> _clears;
    std::vector<Pass*> _open;
    size_t _passesUsed = 0;
    size_t _clearsUsed = 0;
    uint64_t _poolFrame = ~uint64_t(0);
};
DUROZ_REF_AT_OFFSET_ZERO(RenderTexture);

}  // namespace duroz2d

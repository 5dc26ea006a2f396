#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace duroz2d {

class Camera;
class CameraBackgroundColorBrush;
class CameraBackgroundDepthBrush;
class CameraBackgroundSkyBoxBrush;
class GLProgram;
class TextureCube;

// How a camera clears before it draws. The plain brush clears nothing; the
// kinds below clear the depth, the colour and the depth, or draw a sky box.
class CameraBackgroundBrush : public Ref {
public:
    enum class BrushType {
        NONE,
        DEPTH,
        COLOR,
        SKYBOX,
    };

    static CameraBackgroundBrush* createNoneBrush();
    static CameraBackgroundDepthBrush* createDepthBrush(float depth = 1.0f);
    static CameraBackgroundColorBrush* createColorBrush(const Color4F& color, float depth);
    // A sky box of the six images (right, left, top, bottom, front, back);
    // null (logged) when an image cannot be read.
    static CameraBackgroundSkyBoxBrush* createSkyboxBrush(const std::string& positive_x,
                                                          const std::string& negative_x,
                                                          const std::string& positive_y,
                                                          const std::string& negative_y,
                                                          const std::string& positive_z,
                                                          const std::string& negative_z);

    CameraBackgroundBrush() = default;
    ~CameraBackgroundBrush() override = default;

    virtual BrushType getBrushType() const { return BrushType::NONE; }
    // Clears (or draws) the background of the camera's view, now.
    virtual void drawBackground(Camera* camera) {}
    virtual bool init() { return true; }
    virtual bool isValid() { return true; }
};
DUROZ_REF_AT_OFFSET_ZERO(CameraBackgroundBrush);

// Clears the depth buffer to its depth (0 the near plane, 1 the far one).
class CameraBackgroundDepthBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundDepthBrush* create(float depth);

    BrushType getBrushType() const override { return BrushType::DEPTH; }
    void drawBackground(Camera* camera) override;
    void setDepth(float depth) { _depth = depth; }
    float getDepth() const { return _depth; }

protected:
    float _depth = 0.0f;
};
DUROZ_REF_AT_OFFSET_ZERO(CameraBackgroundDepthBrush);

// Clears the colour to its colour, and the depth as the depth brush.
class CameraBackgroundColorBrush : public CameraBackgroundDepthBrush {
public:
    static CameraBackgroundColorBrush* create(const Color4F& color, float depth);

    BrushType getBrushType() const override { return BrushType::COLOR; }
    void drawBackground(Camera* camera) override;
    void setColor(const Color4F& color) { _color = color; }
    const Color4F& getColor() const { return _color; }

private:
    Color4F _color{0, 0, 0, 0};
};
DUROZ_REF_AT_OFFSET_ZERO(CameraBackgroundColorBrush);

// Draws a cube texture around the camera, behind everything it then draws.
// Valid only with a texture, while active and with its texture valid.
class CameraBackgroundSkyBoxBrush : public CameraBackgroundBrush {
public:
    // A brush without a texture (not valid until one is set).
    static CameraBackgroundSkyBoxBrush* create();
    static CameraBackgroundSkyBoxBrush* create(const std::string& positive_x, const std::string& negative_x,
                                               const std::string& positive_y, const std::string& negative_y,
                                               const std::string& positive_z, const std::string& negative_z);

    CameraBackgroundSkyBoxBrush() = default;
    ~CameraBackgroundSkyBoxBrush() override;

    BrushType getBrushType() const override { return BrushType::SKYBOX; }
    void drawBackground(Camera* camera) override;
    bool init() override;
    bool isValid() override;

    // Retained; null removes it.
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }
    virtual void setTextureValid(bool valid) { _textureValid = valid; }
    void setActived(bool actived) { _actived = actived; }
    bool isActived() const { return _actived; }

private:
    TextureCube* _texture = nullptr;
    GLProgram* _program = nullptr;  // retained once made
    bool _actived = true;
    bool _textureValid = true;
};
DUROZ_REF_AT_OFFSET_ZERO(CameraBackgroundSkyBoxBrush);

}  // namespace duroz2d

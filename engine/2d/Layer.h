#pragma once
#include <set>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/renderer/CustomCommand.h"

namespace duroz2d {

// A node that scripts give touch, keypad and accelerometer handlers.
class Layer : public Node {
public:
    static Layer* create();

    Layer() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(Layer);

// A layer that fills its content rectangle with one colour and opacity,
// corner by corner (LayerGradient gives the corners colours of their own).
class LayerColor : public Layer, public BlendProtocol {
public:
    // Transparent black, the size of the window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, GLfloat width, GLfloat height);

    LayerColor() = default;

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, GLfloat width, GLfloat height);

    void changeWidth(GLfloat width);
    void changeHeight(GLfloat height);
    void changeWidthAndHeight(GLfloat width, GLfloat height);
    void setContentSize(const Size& size) override;

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void updateColor() override;
    void onDraw(Renderer* renderer, const Mat4& transform);

    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Vec2 _squareVertices[4];
    Color4F _squareColors[4];
    CustomCommand _customCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(LayerColor);

// A colour layer whose colour and opacity run from a start to an end along
// a vector (downwards by default). With compressed interpolation a
// diagonal vector is stretched so that the corners take the full colours.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& alongVector);

    LayerGradient() = default;

    bool init() override;
    // The plain colour layer's forms stay callable beside the gradient's.
    using LayerColor::initWithColor;
    virtual bool initWithColor(const Color4B& start, const Color4B& end);
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& alongVector);

    void setStartColor(const Color3B& color);
    const Color3B& getStartColor() const { return _startColor; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(GLubyte opacity);
    GLubyte getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(GLubyte opacity);
    GLubyte getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& alongVector);
    const Vec2& getVector() const { return _alongVector; }
    void setCompressedInterpolation(bool compress);
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

protected:
    void updateColor() override;

    Color3B _startColor;
    Color3B _endColor;
    GLubyte _startOpacity = 255;
    GLubyte _endOpacity = 255;
    Vec2 _alongVector{0.0f, -1.0f};
    bool _compressedInterpolation = true;
};
DUROZ_REF_AT_OFFSET_ZERO(LayerGradient);

// Layers of which one shows at a time.
class LayerMultiplex : public Layer {
public:
    static LayerMultiplex* createWithArray(const Vector<Layer*>& layers);
    bool initWithArray(const Vector<Layer*>& layers);

    LayerMultiplex() = default;

    // Null is refused.
    void addLayer(Layer* layer);
    // An index past the last layer, or of a released one, changes nothing.
    void switchTo(int n);
    // Switches as switchTo does and never shows the layer shown so far
    // again: its index stays taken.
    void switchToAndReleaseMe(int n);
    int getEnabledLayer() const { return _enabledLayer; }
    const Vector<Layer*>& getLayers() const { return _layers; }

protected:
    bool isReleased(int n) const { return _releasedLayers.count(n) > 0; }

    int _enabledLayer = 0;
    Vector<Layer*> _layers;
    std::set<int> _releasedLayers;
};
DUROZ_REF_AT_OFFSET_ZERO(LayerMultiplex);

}  // namespace duroz2d

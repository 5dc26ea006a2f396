#include "engine/2d/Layer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/2d/Director.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {

Layer* Layer::create() { return initAndAutorelease(new Layer()); }

// ---- LayerColor ----

LayerColor* LayerColor::create() { return initAndAutorelease(new LayerColor()); }

LayerColor* LayerColor::create(const Color4B& color) {
    return initAndAutorelease(new LayerColor(), [&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, GLfloat width, GLfloat height) {
    return initAndAutorelease(new LayerColor(),
                              [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, GLfloat width, GLfloat height) {
    if (!Layer::init()) {
        return false;
    }
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    updateColor();
    return true;
}

void LayerColor::changeWidth(GLfloat width) { setContentSize(Size(width, getContentSize().height)); }

void LayerColor::changeHeight(GLfloat height) { setContentSize(Size(getContentSize().width, height)); }

void LayerColor::changeWidthAndHeight(GLfloat width, GLfloat height) { setContentSize(Size(width, height)); }

void LayerColor::setContentSize(const Size& size) {
    // Strip order: bottom left, bottom right, top left, top right.
    _squareVertices[0] = Vec2(0, 0);
    _squareVertices[1] = Vec2(size.width, 0);
    _squareVertices[2] = Vec2(0, size.height);
    _squareVertices[3] = Vec2(size.width, size.height);
    Layer::setContentSize(size);
}

void LayerColor::updateColor() {
    const Color3B& color = getDisplayedColor();
    const Color4F corner(Color4B(color.r, color.g, color.b, getDisplayedOpacity()));
    std::fill(std::begin(_squareColors), std::end(_squareColors), corner);
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        return;
    }
    _customCommand.init(getGlobalZOrder(), transform, flags);
    _customCommand.func = [this, renderer, transform] { onDraw(renderer, transform); };
    renderer->addCommand(&_customCommand);
}

void LayerColor::onDraw(Renderer* renderer, const Mat4& transform) {
    GLProgramState* state = getGLProgramState();
    if (!state) {
        return;
    }
    // In world space here: the program takes the projection alone.
    Vec3 vertices[4];
    for (int i = 0; i < 4; ++i) {
        transform.transformPoint(Vec3(_squareVertices[i].x, _squareVertices[i].y, 0), &vertices[i]);
    }
    state->apply(transform);
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    GL::bindBuffer(GL_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, false, 0, vertices);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, false, 0, _squareColors);
    GL::drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(4);
}

// ---- LayerGradient ----

LayerGradient* LayerGradient::create() { return initAndAutorelease(new LayerGradient()); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return initAndAutorelease(new LayerGradient(),
                              [&](LayerGradient* layer) { return layer->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& alongVector) {
    return initAndAutorelease(new LayerGradient(),
                              [&](LayerGradient* layer) { return layer->initWithColor(start, end, alongVector); });
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0, -1));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& alongVector) {
    _startColor = Color3B(start.r, start.g, start.b);
    _endColor = Color3B(end.r, end.g, end.b);
    _startOpacity = start.a;
    _endOpacity = end.a;
    _alongVector = alongVector;
    _compressedInterpolation = true;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setStartColor(const Color3B& color) {
    _startColor = color;
    updateColor();
}

void LayerGradient::setEndColor(const Color3B& color) {
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(GLubyte opacity) {
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(GLubyte opacity) {
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& alongVector) {
    _alongVector = alongVector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compress) {
    _compressedInterpolation = compress;
    updateColor();
}

void LayerGradient::updateColor() {
    const float length = std::sqrt(_alongVector.x * _alongVector.x + _alongVector.y * _alongVector.y);
    if (length == 0) {
        return;
    }
    // Compressed, the two corners farthest along the vector take the full
    // colours; otherwise the full colours lie one half-size from the centre
    // along the vector, and corners beyond keep them.
    const float scale = _compressedInterpolation ? 1.0f / (std::fabs(_alongVector.x) + std::fabs(_alongVector.y))
                                                 : 1.0f / length;
    const Vec2 u(_alongVector.x * scale, _alongVector.y * scale);
    const float opacity = getDisplayedOpacity() / 255.0f;
    const Color4F start(Color4B(_startColor.r, _startColor.g, _startColor.b, 255));
    const Color4F end(Color4B(_endColor.r, _endColor.g, _endColor.b, 255));
    const float startAlpha = _startOpacity * opacity / 255.0f;
    const float endAlpha = _endOpacity * opacity / 255.0f;
    // The corners in strip order, from (-1, -1) to (1, 1) across the layer.
    const Vec2 corners[4] = {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)};
    for (int i = 0; i < 4; ++i) {
        const float t = std::clamp((1.0f + corners[i].x * u.x + corners[i].y * u.y) / 2.0f, 0.0f, 1.0f);
        _squareColors[i] = Color4F(start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t,
                                   start.b + (end.b - start.b) * t, startAlpha + (endAlpha - startAlpha) * t);
    }
}

}  // namespace duroz2d

namespace duroz2d {

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& layers) {
    return initAndAutorelease(new LayerMultiplex(),
                              [&layers](LayerMultiplex* multiplex) { return multiplex->initWithArray(layers); });
}

bool LayerMultiplex::initWithArray(const Vector<Layer*>& layers) {
    if (!Layer::init()) {
        return false;
    }
    _layers = layers;
    _enabledLayer = 0;
    if (!_layers.empty()) {
        addChild(_layers.at(0));
    }
    return true;
}

void LayerMultiplex::addLayer(Layer* layer) {
    if (layer) {
        _layers.pushBack(layer);
    }
}

void LayerMultiplex::switchTo(int n) {
    if (n < 0 || n >= _layers.size() || isReleased(n)) {
        return;
    }
    if (Layer* shown = _layers.at(_enabledLayer); shown && !isReleased(_enabledLayer)) {
        removeChild(shown, true);
    }
    _enabledLayer = n;
    addChild(_layers.at(n));
}

void LayerMultiplex::switchToAndReleaseMe(int n) {
    if (n < 0 || n >= _layers.size() || isReleased(n) || n == _enabledLayer) {
        switchTo(n);
        return;
    }
    const int released = _enabledLayer;
    switchTo(n);
    _releasedLayers.insert(released);
}

}  // namespace duroz2d

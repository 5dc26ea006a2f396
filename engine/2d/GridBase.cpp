#include "engine/2d/GridBase.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/RenderTargetTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {

namespace {

// A side as whole cells: 0 below one cell.
int wholeCells(float side) { return side >= 1.0f ? int(std::floor(side)) : 0; }

// A texture of the window's size in pixels, at most the GL's largest side;
// its points are the window's. Without a GL context the texture has no GL
// name but its sizes.
Texture2D* newWindowTexture() {
    Director* director = Director::getInstance();
    const Size points = director->getWinSize();
    const Size pixels = director->getWinSizeInPixels();
    int wide = std::max(1, int(pixels.width));
    int high = std::max(1, int(pixels.height));
    const int maxSide = GL::maxTextureSize();
    if (maxSide > 0) {
        wide = std::min(wide, maxSide);
        high = std::min(high, maxSide);
    }
    const GLuint name = newRenderTargetTexture(wide, high, nullptr);
    auto* texture = new Texture2D();
    if (!texture->initWithCustomData(name, wide, high, true, points, PixelFormat::RGBA8888)) {
        GL::deleteTexture(name);
        texture->release();
        return nullptr;
    }
    return texture;
}

}  // namespace

// ---- GridBase ----

GridBase* GridBase::create(const Size& gridSize) {
    return initedAndAutoreleased(new GridBase(), [&](GridBase* grid) { return grid->initWithSize(gridSize); });
}

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return initedAndAutoreleased(new GridBase(),
                                 [&](GridBase* grid) { return grid->initWithSize(gridSize, texture, flipped); });
}

GridBase::~GridBase() { releaseGL(); }

void GridBase::releaseGL() {
    GL::deleteFramebuffer(_fbo);
    _fbo = 0;
    DUROZ_SAFE_RELEASE_NULL(_texture);
}

bool GridBase::isValidGridSize(const Size& gridSize, const char* caller) {
    const double cells = double(gridSize.width) * double(gridSize.height);
    if (std::isnan(gridSize.width) || std::isnan(gridSize.height) || gridSize.width < 1.0f ||
        gridSize.height < 1.0f || !(cells <= kMaxCells)) {
        log("%s: a grid of %g x %g cells is refused (at least 1 a side, at most %.0f cells)", caller,
            double(gridSize.width), double(gridSize.height), kMaxCells);
        return false;
    }
    return true;
}

bool GridBase::initWithSize(const Size& gridSize) { return initWithSize(gridSize, Rect::ZERO); }

bool GridBase::initWithSize(const Size& gridSize, const Rect& rect) {
    if (!isValidGridSize(gridSize, "GridBase::initWithSize")) {
        return false;
    }
    Texture2D* texture = newWindowTexture();
    if (!texture) {
        return false;
    }
    const bool done = initWithSize(gridSize, texture, false, rect);
    texture->release();
    return done;
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
    return initWithSize(gridSize, texture, flipped, Rect::ZERO);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    if (!isValidGridSize(gridSize, "GridBase::initWithSize")) {
        return false;
    }
    if (!texture) {
        log("GridBase::initWithSize: a grid needs a texture to draw into");
        return false;
    }
    texture->retain();
    releaseGL();
    _texture = texture;
    _active = false;
    _reuseGrid = 0;
    _gridSize = gridSize;
    _cellsWide = wholeCells(gridSize.width);
    _cellsHigh = wholeCells(gridSize.height);
    _isTextureFlipped = flipped;
    _gridRect = rect;
    if (_gridRect.size.width <= 0.0f || _gridRect.size.height <= 0.0f) {
        _gridRect = Rect(Vec2::ZERO, _texture->getContentSize());
    }
    _step = Vec2(_gridRect.size.width / gridSize.width, _gridRect.size.height / gridSize.height);
    if (_texture->getName() != 0) {
        const GLuint old = GL::getFramebufferBinding();
        _fbo = GL::genFramebuffer();
        GL::bindFramebuffer(_fbo);
        if (!GL::framebufferTexture2D(_texture->getName())) {
            log("GridBase: the grid's framebuffer could not be made; its node draws without the grid");
            GL::bindFramebuffer(old);
            GL::deleteFramebuffer(_fbo);
            _fbo = 0;
        } else {
            GL::bindFramebuffer(old);
        }
    }
    calculateVertexPoints();
    return true;
}

void GridBase::setActive(bool active) { _active = active; }

void GridBase::setGridSize(const Size& gridSize) {
    const double cells = double(gridSize.width) * double(gridSize.height);
    if (std::isnan(gridSize.width) || std::isnan(gridSize.height) || cells > kMaxCells ||
        std::fabs(gridSize.width) > kMaxCells || std::fabs(gridSize.height) > kMaxCells) {
        log("GridBase::setGridSize: a grid of %g x %g cells is refused (at most %.0f cells)", double(gridSize.width),
            double(gridSize.height), kMaxCells);
        return;
    }
    _gridSize = gridSize;
    _cellsWide = wholeCells(gridSize.width);
    _cellsHigh = wholeCells(gridSize.height);
    if (_cellsWide > 0 && _cellsHigh > 0) {
        _step = Vec2(_gridRect.size.width / gridSize.width, _gridRect.size.height / gridSize.height);
    }
    calculateVertexPoints();
}

void GridBase::setStep(const Vec2& step) {
    _step = step;
    calculateVertexPoints();
}

void GridBase::setTextureFlipped(bool flipped) {
    if (_isTextureFlipped != flipped) {
        _isTextureFlipped = flipped;
        calculateVertexPoints();
    }
}

void GridBase::setGridRect(const Rect& rect) {
    _gridRect = rect;
    calculateVertexPoints();
}

Vec2 GridBase::texCoordAt(float x, float y) const {
    const Size size = _texture ? _texture->getContentSize() : Size::ZERO;
    if (size.width <= 0.0f || size.height <= 0.0f) {
        return Vec2::ZERO;
    }
    const float v = y / size.height;
    return Vec2(x / size.width, _isTextureFlipped ? 1.0f - v : v);
}

void GridBase::set2DProjection() {
    const Size size = _texture ? _texture->getContentSize() : Director::getInstance()->getWinSize();
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &projection);
    Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
}

void GridBase::beforeDraw() {
    if (_grabbing || _fbo == 0) {
        return;  // without a framebuffer the node draws as it is
    }
    _grabbing = true;
    _oldFbo = GL::getFramebufferBinding();
    GL::getViewport(_oldViewport);
    _oldProjection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    GL::bindFramebuffer(_fbo);
    GL::viewport(0, 0, _texture->getPixelsWide(), _texture->getPixelsHigh());
    GL::clearColor(0, 0, 0, 0);
    GL::clear(GL_COLOR_BUFFER_BIT);
    set2DProjection();
}

void GridBase::afterDraw(Node* /*target*/) {
    if (!_grabbing) {
        return;
    }
    _grabbing = false;
    GL::bindFramebuffer(_oldFbo);
    GL::viewport(_oldViewport[0], _oldViewport[1], _oldViewport[2], _oldViewport[3]);
    Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _oldProjection);
    beforeBlit();
    blit();
    afterBlit();
}

void GridBase::blit() {
    const float x1 = _gridRect.origin.x;
    const float y1 = _gridRect.origin.y;
    const float x2 = _gridRect.getMaxX();
    const float y2 = _gridRect.getMaxY();
    const Vec3 vertices[4] = {Vec3(x1, y1, 0), Vec3(x2, y1, 0), Vec3(x1, y2, 0), Vec3(x2, y2, 0)};
    const Vec2 texCoords[4] = {texCoordAt(x1, y1), texCoordAt(x2, y1), texCoordAt(x1, y2), texCoordAt(x2, y2)};
    static const std::vector<GLuint> indices = {0, 1, 2, 1, 3, 2};
    drawMesh(vertices, texCoords, indices);
}

void GridBase::drawMesh(const Vec3* vertices, const Vec2* texCoords, const std::vector<GLuint>& indices) {
    if (indices.empty() || !_texture) {
        return;
    }
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE);
    if (!state) {
        return;
    }
    // The vertices are in world space: the program takes the projection alone.
    state->apply(Mat4::IDENTITY);
    // What was drawn into the texture is premultiplied.
    GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GL::bindTexture2DN(0, _texture->getName());
    GL::bindBuffer(GL_ARRAY_BUFFER, 0);
    GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_TEX_COORD);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, false, 0, vertices);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, false, 0, texCoords);
    GL::drawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(ptrdiff_t(indices.size()));
}

// ---- Grid3D ----

Grid3D* Grid3D::create(const Size& gridSize) {
    return initedAndAutoreleased(new Grid3D(), [&](Grid3D* grid) { return grid->initWithSize(gridSize); });
}

Grid3D* Grid3D::create(const Size& gridSize, const Rect& rect) {
    return initedAndAutoreleased(new Grid3D(), [&](Grid3D* grid) { return grid->initWithSize(gridSize, rect); });
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return initedAndAutoreleased(new Grid3D(),
                                 [&](Grid3D* grid) { return grid->initWithSize(gridSize, texture, flipped); });
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    return initedAndAutoreleased(new Grid3D(),
                                 [&](Grid3D* grid) { return grid->initWithSize(gridSize, texture, flipped, rect); });
}

int Grid3D::indexOf(const Vec2& pos) const {
    if (!(pos.x >= 0.0f && pos.y >= 0.0f && pos.x <= float(_cellsWide) && pos.y <= float(_cellsHigh)) ||
        _vertices.empty()) {
        return -1;
    }
    return int(pos.x) * (_cellsHigh + 1) + int(pos.y);
}

Vec3 Grid3D::getVertex(const Vec2& pos) const {
    const int index = indexOf(pos);
    return index < 0 ? Vec3::ZERO : _vertices[size_t(index)];
}

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const {
    const int index = indexOf(pos);
    return index < 0 ? Vec3::ZERO : _originalVertices[size_t(index)];
}

void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) {
    const int index = indexOf(pos);
    if (index >= 0) {
        _vertices[size_t(index)] = vertex;
    }
}

void Grid3D::calculateVertexPoints() {
    const int wide = _cellsWide;
    const int high = _cellsHigh;
    _vertices.clear();
    _texCoords.clear();
    _indices.clear();
    if (wide > 0 && high > 0) {
        const size_t count = size_t(wide + 1) * size_t(high + 1);
        _vertices.resize(count);
        _texCoords.resize(count);
        for (int x = 0; x <= wide; ++x) {
            for (int y = 0; y <= high; ++y) {
                const size_t index = size_t(x) * size_t(high + 1) + size_t(y);
                const float px = _gridRect.origin.x + float(x) * _step.x;
                const float py = _gridRect.origin.y + float(y) * _step.y;
                _vertices[index] = Vec3(px, py, 0.0f);
                _texCoords[index] = texCoordAt(px, py);
            }
        }
        _indices.reserve(size_t(wide) * size_t(high) * 6);
        for (int x = 0; x < wide; ++x) {
            for (int y = 0; y < high; ++y) {
                const GLuint bl = GLuint(x * (high + 1) + y);
                const GLuint br = GLuint((x + 1) * (high + 1) + y);
                const GLuint tl = bl + 1;
                const GLuint tr = br + 1;
                _indices.insert(_indices.end(), {bl, br, tl, br, tr, tl});
            }
        }
    }
    _originalVertices = _vertices;
}

void Grid3D::reuse() {
    if (_reuseGrid > 0) {
        _originalVertices = _vertices;
        --_reuseGrid;
    }
}

void Grid3D::beforeBlit() {
    if (_needDepthTestForBlit) {
        _oldDepthTest = GL::isEnabled(GL_DEPTH_TEST);
        GL::enable(GL_DEPTH_TEST);
        GL::depthMask(true);
    }
}

void Grid3D::afterBlit() {
    if (_needDepthTestForBlit && !_oldDepthTest) {
        GL::disable(GL_DEPTH_TEST);
    }
}

void Grid3D::blit() {
    if (!_vertices.empty()) {
        drawMesh(_vertices.data(), _texCoords.data(), _indices);
    }
}

// ---- TiledGrid3D ----

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) {
    return initedAndAutoreleased(new TiledGrid3D(), [&](TiledGrid3D* grid) { return grid->initWithSize(gridSize); });
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, const Rect& rect) {
    return initedAndAutoreleased(new TiledGrid3D(),
                                 [&](TiledGrid3D* grid) { return grid->initWithSize(gridSize, rect); });
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return initedAndAutoreleased(new TiledGrid3D(),
                                 [&](TiledGrid3D* grid) { return grid->initWithSize(gridSize, texture, flipped); });
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    return initedAndAutoreleased(new TiledGrid3D(), [&](TiledGrid3D* grid) {
        return grid->initWithSize(gridSize, texture, flipped, rect);
    });
}

int TiledGrid3D::indexOf(const Vec2& pos) const {
    if (!(pos.x >= 0.0f && pos.y >= 0.0f && pos.x < float(_cellsWide) && pos.y < float(_cellsHigh)) ||
        _tiles.empty()) {
        return -1;
    }
    return int(pos.x) * _cellsHigh + int(pos.y);
}

Quad3 TiledGrid3D::getTile(const Vec2& pos) const {
    const int index = indexOf(pos);
    return index < 0 ? Quad3() : _tiles[size_t(index)];
}

Quad3 TiledGrid3D::getOriginalTile(const Vec2& pos) const {
    const int index = indexOf(pos);
    return index < 0 ? Quad3() : _originalTiles[size_t(index)];
}

void TiledGrid3D::setTile(const Vec2& pos, const Quad3& coords) {
    const int index = indexOf(pos);
    if (index >= 0) {
        _tiles[size_t(index)] = coords;
    }
}

void TiledGrid3D::calculateVertexPoints() {
    const int wide = _cellsWide;
    const int high = _cellsHigh;
    _tiles.clear();
    _texCoords.clear();
    _indices.clear();
    if (wide > 0 && high > 0) {
        const size_t count = size_t(wide) * size_t(high);
        _tiles.resize(count);
        _texCoords.resize(count * 4);
        _indices.reserve(count * 6);
        for (int x = 0; x < wide; ++x) {
            for (int y = 0; y < high; ++y) {
                const size_t index = size_t(x) * size_t(high) + size_t(y);
                const float x1 = _gridRect.origin.x + float(x) * _step.x;
                const float y1 = _gridRect.origin.y + float(y) * _step.y;
                const float x2 = x1 + _step.x;
                const float y2 = y1 + _step.y;
                _tiles[index] = Quad3{Vec3(x1, y1, 0), Vec3(x2, y1, 0), Vec3(x1, y2, 0), Vec3(x2, y2, 0)};
                Vec2* tex = &_texCoords[index * 4];
                tex[0] = texCoordAt(x1, y1);
                tex[1] = texCoordAt(x2, y1);
                tex[2] = texCoordAt(x1, y2);
                tex[3] = texCoordAt(x2, y2);
                const GLuint first = GLuint(index * 4);
                _indices.insert(_indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
            }
        }
    }
    _originalTiles = _tiles;
}

void TiledGrid3D::reuse() {
    if (_reuseGrid > 0) {
        _originalTiles = _tiles;
        --_reuseGrid;
    }
}

void TiledGrid3D::blit() {
    if (!_tiles.empty()) {
        drawMesh(&_tiles.front().bl, _texCoords.data(), _indices);
    }
}

}  // namespace duroz2d

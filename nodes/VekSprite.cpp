#include "nodes/VekSprite.h"

#include <algorithm>
#include <cstring>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "nodes/FrameNames.h"
#include "nodes/VekTextureLoader.h"

namespace duroz2d {
namespace brinmar {

namespace {

// Shared by every sprite: the quad of four points and the 3 x 3 cells of
// the nine-slice grid (point k = 4 i + j, i across, j down).
unsigned short kQuadIndices[6] = {0, 1, 2, 3, 2, 1};

struct NineSliceIndices {
    unsigned short values[54];
    NineSliceIndices() {
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const unsigned short k = static_cast<unsigned short>(4 * i + j);
                const unsigned short triangles[6] = {k, static_cast<unsigned short>(k + 1),
                                                     static_cast<unsigned short>(k + 4),
                                                     static_cast<unsigned short>(k + 5),
                                                     static_cast<unsigned short>(k + 4),
                                                     static_cast<unsigned short>(k + 1)};
                for (unsigned short index : triangles) {
                    values[n++] = index;
                }
            }
        }
    }
};
const NineSliceIndices kNineSliceIndices;

const VekSprite::CustomPoint kDefaultCorners[4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 1, 1, 1}};

VekSprite::CustomPoint between(const VekSprite::CustomPoint& p, const VekSprite::CustomPoint& q, float position,
                               float texture) {
    return {p.x + (q.x - p.x) * position, p.y + (q.y - p.y) * position, p.textureX + (q.textureX - p.textureX) * texture,
            p.textureY + (q.textureY - p.textureY) * texture};
}

TextureCache* textureCache() { return Director::getInstance()->getTextureCache(); }

}  // namespace

VekSprite* VekSprite::create(const std::string& name, bool async) {
    return initAndAutorelease(new VekSprite(), [&](VekSprite* s) { return s->initWithName(name, async); });
}

VekSprite* VekSprite::createWithSpriteFrame(SpriteFrame* frame) {
    return initAndAutorelease(new VekSprite(), [frame](VekSprite* s) { return s->initWithSpriteFrame(frame); });
}

VekSprite::~VekSprite() {
    if (_loadPending) {
        if (VekTextureLoader* loader = getVekTextureLoader()) {
            loader->removeTask(this);
        }
    }
}

bool VekSprite::initWithName(const std::string& name, bool async) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(lastPathPart(name))) {
        return initWithSpriteFrame(frame);
    }
    if (!async) {
        return initWithFile(name);
    }
    _fileName = name;
    _resourceType = RESOURCE_FILE;
    _resourceName = name;
    TextureCache* cache = textureCache();
    if (Texture2D* texture = cache ? cache->getTextureForKey(name) : nullptr) {
        return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
    }
    if (!FileUtils::getInstance()->isFileExist(name) || !Node::init()) {
        return false;
    }
    // A sprite without texture until the image arrives.
    if (!Sprite::initWithTexture(nullptr, Rect::ZERO, false)) {
        return false;
    }
    _loadPending = true;
    _targetSize = Size::ZERO;
    initHSL(false);
    return true;
}

bool VekSprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Sprite::initWithTexture(texture, rect, rotated)) {
        return false;
    }
    initHSL(false);
    return true;
}

// ---- Background loading ----

void VekSprite::onEnter() {
    Node::onEnter();
    if (_loadPending) {
        if (VekTextureLoader* loader = getVekTextureLoader()) {
            loader->addTask(this, _fileName,
                            [this](bool ok, const std::string& path) { onTextureLoaded(ok, path); });
        }
    }
}

void VekSprite::onExit() {
    Node::onExit();
    if (_loadPending) {
        if (VekTextureLoader* loader = getVekTextureLoader()) {
            loader->removeTask(this);
        }
    }
}

void VekSprite::onTextureLoaded(bool ok, const std::string& path) {
    if (!ok || !_loadPending) {
        return;
    }
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->getTextureForKey(path) : nullptr;
    if (!texture) {
        _loadPending = false;
        return;
    }
    setTexture(texture);
    const Size size = texture->getContentSize();
    setTextureRect(Rect(Vec2::ZERO, size), false, size);
    setBatchNode(nullptr);
    _loadPending = false;
    refreshHSL();
    updateColor();
    if (!_targetSize.equals(Size::ZERO)) {
        setScaleContentSize(_targetSize.width * getScaleX(), _targetSize.height * getScaleY(), _keepRatio);
    }
}

// ---- Drawing ----

void VekSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_loadPending || _batchNode || !renderer || !_texture) {
        return;
    }
    const Mat4& projection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    if (!_cullingValid || !(transform == _culledTransform) || !(projection == _culledProjection) ||
        !(getContentSize() == _culledSize)) {
        _insideBounds = renderer->checkVisibility(transform, getContentSize());
        _culledTransform = transform;
        _culledProjection = projection;
        _culledSize = getContentSize();
        _cullingValid = true;
    }
    if (!_insideBounds) {
        return;
    }
    updateCustomVertices();
    applyHSLUniforms(getGLProgramState());
    if (_builtVertexCount == 0 || !getGLProgramState()) {
        Sprite::draw(renderer, transform, flags);
        return;
    }
    TrianglesCommand::Triangles triangles;
    triangles.verts = _triangleVertices.data();
    triangles.indices = const_cast<unsigned short*>(_indices);
    triangles.vertCount = static_cast<int>(_triangleVertices.size());
    triangles.indexCount = _indexCount;
    _trianglesCommand.init(getGlobalZOrder(), _texture->getName(), getGLProgramState(), _blendFunc, triangles,
                           transform, flags);
    renderer->addCommand(&_trianglesCommand);
}

// ---- Texture, frame and size ----

void VekSprite::setTexture(Texture2D* texture) {
    Sprite::setTexture(texture);
    if (_hslEnabled) {
        refreshHSL();
    }
}

void VekSprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    Sprite::setSpriteFrame(frame);
    if (frame->hasPolygonInfo()) {
        _renderMode = POLYGON;
    }
    if (frame->hasCenterRect()) {
        setCenterRect(frame->getCenterRect());
    }
    updateColor();
    if (_hslEnabled) {
        refreshHSL();
    }
}

void VekSprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _untrimmedSize = untrimmedSize;
    Sprite::setTextureRect(rect, rotated, untrimmedSize);
    updateStretchFactor();
    updatePoly();
}

void VekSprite::setContentSize(const Size& size) {
    if (_renderMode == QUAD_BATCHNODE) {
        log("%s : %s", "duroz2d::brinmar::VekSprite::setContentSize",
            "Sprite::setContentSize() doesn't strech the sprite when using QUAD_BATCHNODE or POLYGON render modes");
    }
    Node::setContentSize(size);
    updateStretchFactor();
    updatePoly();
}

void VekSprite::setBatchNode(SpriteBatchNode* batchNode) {
    Sprite::setBatchNode(batchNode);
    if (batchNode) {
        _renderMode = QUAD_BATCHNODE;
    } else if (_renderMode == QUAD_BATCHNODE) {
        _renderMode = QUAD;
    }
}

void VekSprite::setScaleContentSize(float width, float height, bool keepRatio) {
    _keepRatio = keepRatio;
    _targetSize = Size(width, height);
    if (_loadPending) {
        Node::setContentSize(Size(width, height));
        return;
    }
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    if (keepRatio) {
        setScale(std::min(width / size.width, height / size.height));
    } else {
        setScaleX(width / size.width);
        setScaleY(height / size.height);
    }
}

void VekSprite::updateStretchFactor() {
    const Size& size = getContentSize();
    if (_renderMode == QUAD || _renderMode == POLYGON) {
        const float x = _untrimmedSize.width > 0 ? size.width / _untrimmedSize.width : 1.0f;
        const float y = _untrimmedSize.height > 0 ? size.height / _untrimmedSize.height : 1.0f;
        _stretchFactor = Vec2(std::max(0.0f, x), std::max(0.0f, y));
    } else if (_renderMode == SLICE9) {
        // The centre takes what the fixed borders leave of the size.
        const Rect& centre = _centerRectNormalized;
        const float x1 = _rect.size.width * centre.origin.x;
        const float x2 = _rect.size.width * centre.size.width;
        const float x3 = _rect.size.width * (1 - centre.origin.x - centre.size.width);
        const float y1 = _rect.size.height * centre.origin.y;
        const float y2 = _rect.size.height * centre.size.height;
        const float y3 = _rect.size.height * (1 - centre.origin.y - centre.size.height);
        const float width = size.width - (_untrimmedSize.width - _rect.size.width);
        const float height = size.height - (_untrimmedSize.height - _rect.size.height);
        const float x = x2 > 0 ? (width - x1 - x3) / x2 : 0.0f;
        const float y = y2 > 0 ? (height - y1 - y3) / y2 : 0.0f;
        _stretchFactor = Vec2(std::max(0.0f, x), std::max(0.0f, y));
    }
}

void VekSprite::updatePoly() {
    const Size& size = getContentSize();
    Rect vertexRect;
    if (_renderMode == SLICE9) {
        vertexRect = Rect(0, 0, size.width, size.height);
    } else if (_renderMode != QUAD || _stretchEnabled) {
        vertexRect = Rect(0, 0, _rect.size.width * _stretchFactor.x, _rect.size.height * _stretchFactor.y);
    } else {
        vertexRect = Rect((size.width - _untrimmedSize.width) / 2, (size.height - _untrimmedSize.height) / 2,
                          _rect.size.width, _rect.size.height);
    }
    setTextureCoords(_rect);
    setVertexCoords(vertexRect);
    if (_renderMode == POLYGON || _renderMode == SLICE9) {
        _geometryDirty = true;
    }
}

void VekSprite::setTextureCoords(const Rect&) { updateTextureCoords(); }

void VekSprite::setVertexCoords(const Rect& rect) {
    const float relativeX = _flippedX ? -_unflippedOffsetPositionFromCenter.x : _unflippedOffsetPositionFromCenter.x;
    const float relativeY = _flippedY ? -_unflippedOffsetPositionFromCenter.y : _unflippedOffsetPositionFromCenter.y;
    _offsetPosition = Vec2(relativeX + (_untrimmedSize.width - _rect.size.width) / 2,
                           relativeY + (_untrimmedSize.height - _rect.size.height) / 2);
    if (_renderMode == QUAD) {
        _offsetPosition.x *= _stretchFactor.x;
        _offsetPosition.y *= _stretchFactor.y;
    }
    const float x1 = _offsetPosition.x + rect.origin.x;
    const float y1 = _offsetPosition.y + rect.origin.y;
    setQuadVertices(x1, y1, x1 + rect.size.width, y1 + rect.size.height);
}

// ---- Custom geometry ----

void VekSprite::setProcess(bool horizontal, float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (horizontal == _progressHorizontal && progress == _progress) {
        return;
    }
    _progressHorizontal = horizontal;
    _progress = progress;
    if (progress < 1 && _renderMode == QUAD) {
        _renderMode = POLYGON;
        updateTriangles();
    } else if (progress >= 1 && _builtVertexCount == 4 && _customPoints.empty()) {
        _renderMode = QUAD;
        updateTriangles();
    }
    _geometryDirty = true;
}

void VekSprite::freeCustomPoints() {
    _customPoints.clear();
    _customPoints.shrink_to_fit();
}

// A count below 3 leaves no custom points at all: the four default corners
// are drawn again.
void VekSprite::setCustomModeNumber(uint8_t count) {
    if (count < 3) {
        count = 0;
    }
    if (count == _customPointCount) {
        return;
    }
    _customPointCount = count;
    if (_renderMode == SLICE9) {
        setScale9mode(0);
    }
    freeCustomPoints();
    _customPoints.assign(count, CustomPoint{0, 0, 0, 0});
    _renderMode = POLYGON;
    updateTriangles();
    _geometryDirty = true;
}

void VekSprite::setCustomPoint(int index, float x, float y, float textureX, float textureY) {
    if (_customPoints.empty()) {
        _customPoints.assign(std::begin(kDefaultCorners), std::end(kDefaultCorners));
        if (_renderMode == QUAD) {
            _renderMode = POLYGON;
            updateTriangles();
        }
    }
    if (index < 0 || static_cast<size_t>(index) >= _customPoints.size()) {
        log("VekSprite::setCustomPoint: index %d is outside the %d points", index,
            static_cast<int>(_customPoints.size()));
        return;
    }
    _customPoints[static_cast<size_t>(index)] = CustomPoint{x, y, textureX, textureY};
    _geometryDirty = true;
}

void VekSprite::setScale9mode(float inset) { setScale9mode(inset, inset, inset, inset); }

void VekSprite::setScale9mode(float top, float bottom, float left, float right) {
    const Size& rect = _rect.size;
    if ((top > 0 || bottom > 0 || left > 0 || right > 0) && rect.width > 0 && rect.height > 0) {
        _renderMode = SLICE9;
        const Vec2& offset = _unflippedOffsetPositionFromCenter;
        const float leftInRect = left - offset.x - (_untrimmedSize.width - rect.width) / 2;
        const float bottomInRect = bottom - offset.y - (_untrimmedSize.height - rect.height) / 2;
        _centerRectNormalized = Rect(leftInRect / rect.width, bottomInRect / rect.height,
                                     (rect.width - right - leftInRect) / rect.width,
                                     (rect.height - top - bottomInRect) / rect.height);
    } else {
        _renderMode = !_customPoints.empty() || _progress < 1 ? POLYGON : QUAD;
        _centerRectNormalized = Rect(0, 0, 1, 1);
    }
    updateTriangles();
    updateStretchFactor();
    updatePoly();
}

void VekSprite::updateTriangles() {
    uint16_t n = 0;
    if (_customPointCount >= 3) {
        n = _customPointCount;
    } else if (_renderMode == SLICE9) {
        n = 16;
    } else if (_progress < 1 || !_customPoints.empty()) {
        n = 4;
    }
    if (n == _builtVertexCount) {
        return;
    }
    _triangleVertices.clear();
    _fanIndices.clear();
    _indices = nullptr;
    _indexCount = 0;
    _builtVertexCount = n;
    if (n > 0) {
        _triangleVertices.assign(n, V3F_C4B_T2F());
        if (n == _customPointCount) {
            for (unsigned short i = 1; i + 1 < n; ++i) {
                _fanIndices.insert(_fanIndices.end(), {i, static_cast<unsigned short>(i + 1), 0});
            }
            _indices = _fanIndices.data();
            _indexCount = static_cast<int>(_fanIndices.size());
        } else if (n == 16) {
            _indices = kNineSliceIndices.values;
            _indexCount = 54;
        } else {
            _indices = kQuadIndices;
            _indexCount = 6;
        }
        updateColor();
    }
    _geometryDirty = true;
    if (_hslEnabled) {
        refreshHSL();
    }
}

const std::vector<unsigned short> VekSprite::getTriangleIndices() const {
    return std::vector<unsigned short>(_indices, _indices + _indexCount);
}

void VekSprite::updateCustomVertices() {
    if (!_geometryDirty) {
        return;
    }
    _geometryDirty = false;
    if (_builtVertexCount == 0) {
        return;
    }
    const Vec3 origin = _quad.tl.vertices;
    const Vec3 axisA = _quad.tr.vertices - _quad.tl.vertices;
    const Vec3 axisB = _quad.bl.vertices - _quad.tl.vertices;
    const Tex2F texOrigin = _quad.tl.texCoords;
    const Tex2F texA(_quad.tr.texCoords.u - texOrigin.u, _quad.tr.texCoords.v - texOrigin.v);
    const Tex2F texB(_quad.bl.texCoords.u - texOrigin.u, _quad.bl.texCoords.v - texOrigin.v);

    std::vector<CustomPoint> points = _customPoints.empty()
                                          ? std::vector<CustomPoint>(std::begin(kDefaultCorners), std::end(kDefaultCorners))
                                          : _customPoints;
    if (_progress < 1 && _customPointCount < 3 && points.size() >= 4) {
        if (_progressHorizontal) {
            points[2] = between(points[0], points[2], _progress, _progress);
            points[3] = between(points[1], points[3], _progress, _progress);
        } else {
            points[0] = between(points[1], points[0], _progress, _progress);
            points[2] = between(points[3], points[2], _progress, _progress);
        }
    }
    if (_builtVertexCount == 16 && points.size() >= 4) {
        const Rect& c = _centerRectNormalized;
        const float l = c.origin.x;
        const float r = c.origin.x + c.size.width;
        const float t = 1 - c.origin.y - c.size.height;
        const float b = 1 - c.origin.y;
        const Size& size = getContentSize();
        const float wx = size.width > 0 ? _untrimmedSize.width / size.width : 1.0f;
        const float hy = size.height > 0 ? _untrimmedSize.height / size.height : 1.0f;
        const float l2 = l * wx;
        const float r2 = 1 - (1 - r) * wx;
        const float t2 = t * hy;
        const float b2 = 1 - (1 - b) * hy;
        std::vector<CustomPoint> grid(16);
        grid[0] = points[0];
        grid[3] = points[1];
        grid[12] = points[2];
        grid[15] = points[3];
        grid[1] = between(grid[0], grid[3], t2, t);
        grid[2] = between(grid[0], grid[3], b2, b);
        grid[13] = between(grid[12], grid[15], t2, t);
        grid[14] = between(grid[12], grid[15], b2, b);
        for (int j = 0; j < 4; ++j) {
            grid[4 + j] = between(grid[j], grid[12 + j], l2, l);
            grid[8 + j] = between(grid[j], grid[12 + j], r2, r);
        }
        points.swap(grid);
    }
    const size_t count = std::min(points.size(), _triangleVertices.size());
    for (size_t k = 0; k < count; ++k) {
        const CustomPoint& p = points[k];
        V3F_C4B_T2F& vertex = _triangleVertices[k];
        vertex.vertices = origin + axisA * p.x + axisB * p.y;
        vertex.texCoords = Tex2F(texOrigin.u + texA.u * p.textureX + texB.u * p.textureY,
                                 texOrigin.v + texA.v * p.textureX + texB.v * p.textureY);
    }
}

void VekSprite::updateColor() {
    Sprite::updateColor();
    for (V3F_C4B_T2F& vertex : _triangleVertices) {
        vertex.colors = _quad.tl.colors;
    }
}

// ---- HSL ----

void VekSprite::setAMode(float mode) {
    VekHSLNode::setAMode(mode);
    if (mode != 0) {
        setOpacityModifyRGB(false);
    } else {
        updateBlendFunc();
    }
}

void VekSprite::useProgramState(GLProgramState* shared) {
    if (GLProgramState* state = hslProgramStateFor(getGLProgramState(), shared, _texture)) {
        setGLProgramState(state);
    }
}

void VekSprite::refreshHSL() {
    VekHSLNode::refreshHSL();
    if (_loadPending) {
        return;
    }
    if (!_hslEnabled) {
        GLProgramState* state =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, _texture);
        if (state) {
            setGLProgramState(state);
        }
        return;
    }
    const Color3B& color = getDisplayedColor();
    const bool tinted = color.r < 255 || color.g < 255 || color.b < 255;
    const char* fragment = "shaders/hsl.fsh";
    if (!_triangleVertices.empty() && tinted) {
        fragment = "shaders/hsl_pre.fsh";
    } else if (_texture && _texture->getAlphaTexture()) {
        fragment = "shaders/hsl_alpha.fsh";
    }
    useProgramState(GLProgramState::getOrCreateWithShaders("shaders/extshader.vsh", fragment, ""));
}

// ---- Pool reset ----

void VekSprite::clearDatas() {
    if (_loadPending) {
        if (VekTextureLoader* loader = getVekTextureLoader()) {
            loader->removeTask(this);
        }
        _loadPending = false;
    }
    _targetSize = Size::ZERO;
    _keepRatio = false;
    freeCustomPoints();
    _triangleVertices.clear();
    _fanIndices.clear();
    _indices = nullptr;
    _indexCount = 0;
    _centerRectNormalized = Rect(0, 0, 1, 1);
    _renderMode = QUAD;
    _progress = 1;
    _progressHorizontal = true;
    _customPointCount = 0;
    _builtVertexCount = 0;
    _geometryDirty = false;
    // A recycled sprite is drawn untinted: the default program comes back
    // with the values, and its "uparams" go with the HSL state.
    const bool wasTinted = _hslEnabled;
    if (_hslEnabled) {
        clearHSLValues();
    }
    if (wasTinted || (getGLProgramState() && getGLProgramState()->getUniformCount() > 0)) {
        GLProgramState* state =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, nullptr);
        setGLProgramState(state);
    }
    DUROZ_SAFE_RELEASE_NULL(_texture);
    DUROZ_SAFE_RELEASE_NULL(_spriteFrame);
    _polyInfo = PolygonInfo();
    _meshVerts.clear();
    setFlippedX(false);
    setFlippedY(false);
    setBatchNode(nullptr);
    setColor(Color3B::WHITE);
    setOpacity(255);
    setRotation(0);
    setScale(1);
    setScaleZ(1);
    setVisible(true);
    setLocalZOrder(0);
    setGlobalZOrder(0);
    setPosition(Vec2::ZERO);
    setPositionZ(0);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSkewX(0);
    setSkewY(0);
}

}  // namespace brinmar
}  // namespace duroz2d

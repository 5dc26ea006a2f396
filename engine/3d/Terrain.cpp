#include "engine/3d/Terrain.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/2d/Camera.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {

constexpr int kFloatsPerVertex = 8;
constexpr int kLodLevels = 4;

const char* kTerrainVertex = R"(
attribute vec4 a_position;
attribute vec3 a_normal;
attribute vec2 a_texCoord;
uniform mat4 u_model;
varying vec2 v_texCoord;
varying vec3 v_normal;
void main() {
    v_texCoord = a_texCoord;
    v_normal = mat3(u_model[0].xyz, u_model[1].xyz, u_model[2].xyz) * a_normal;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

const char* kTerrainFragment = R"(
uniform sampler2D u_alphaMap;
uniform sampler2D u_detail0;
uniform sampler2D u_detail1;
uniform sampler2D u_detail2;
uniform sampler2D u_detail3;
uniform float u_detailSize[4];
uniform int u_detailCount;
uniform int u_hasAlphaMap;
uniform vec3 u_lightDir;
varying vec2 v_texCoord;
varying vec3 v_normal;
void main() {
    vec4 color = vec4(1.0);
    if (u_detailCount > 0) {
        vec4 d0 = texture2D(u_detail0, v_texCoord * u_detailSize[0]);
        if (u_hasAlphaMap == 1 && u_detailCount > 1) {
            vec4 blend = texture2D(u_alphaMap, v_texCoord);
            color = d0 * blend.r + texture2D(u_detail1, v_texCoord * u_detailSize[1]) * blend.g;
            if (u_detailCount > 2) {
                color += texture2D(u_detail2, v_texCoord * u_detailSize[2]) * blend.b;
            }
            if (u_detailCount > 3) {
                color += texture2D(u_detail3, v_texCoord * u_detailSize[3]) * blend.a;
            }
        } else {
            color = d0;
        }
    }
    float light = 0.25 + 0.75 * max(dot(normalize(v_normal), -normalize(u_lightDir)), 0.0);
    gl_FragColor = vec4(color.rgb * light, 1.0);
}
)";

GLProgram* terrainProgram() {
    const char* key = "duroz.terrain";
    GLProgramCache* cache = GLProgramCache::getInstance();
    if (GLProgram* program = cache->getGLProgram(key)) {
        return program;
    }
    GLProgram* program = GLProgram::createWithByteArrays(kTerrainVertex, kTerrainFragment);
    if (program) {
        cache->addGLProgram(program, key);
    }
    return program;
}

// The luminance of one pixel, 0 to 255.
float luminance(const unsigned char* pixel, int bytesPerPixel) {
    if (bytesPerPixel < 3) {
        return pixel[0];
    }
    return 0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2];
}

bool chunkSideValid(float side) {
    return std::isfinite(side) && side >= 1.0f && side <= Terrain::kMaxChunkSide && side == std::floor(side);
}

}  // namespace

Terrain* Terrain::create(TerrainData& parameter, CrackFixedType fixedType) {
    auto* terrain = new Terrain();
    if (terrain->initWithTerrainData(parameter, fixedType)) {
        terrain->autorelease();
        return terrain;
    }
    delete terrain;
    return nullptr;
}

Terrain::Terrain() = default;

Terrain::~Terrain() {
    assignRetained(_alphaMap, nullptr);
    assignRetained(_lightMap, nullptr);
    for (Texture2D*& texture : _detailTextures) {
        assignRetained(texture, nullptr);
    }
}

bool Terrain::initWithTerrainData(TerrainData& parameter, CrackFixedType fixedType) {
    if (!chunkSideValid(parameter._chunkSize.width) || !chunkSideValid(parameter._chunkSize.height)) {
        log("Terrain: a chunk size of %g x %g is refused: each side is a whole number from 1 to %d",
            parameter._chunkSize.width, parameter._chunkSize.height, kMaxChunkSide);
        return false;
    }
    if (!std::isfinite(parameter._mapScale) || parameter._mapScale <= 0.0f || !std::isfinite(parameter._mapHeight)) {
        log("Terrain: a map scale of %g and a map height of %g are refused: the scale must be above 0",
            parameter._mapScale, parameter._mapHeight);
        return false;
    }
    _terrainData = parameter;
    _crackFixedType = fixedType;
    return Node::init() && initProperties() && initHeightMap(_terrainData._heightMapSrc) && initTextures();
}

bool Terrain::initProperties() {
    _maxDetailMapAmount = kMaxDetailMaps;
    return true;
}

bool Terrain::initHeightMap(const std::string& heightMap) {
    if (heightMap.empty()) {
        log("Terrain: no height map is named");
        return false;
    }
    auto* image = new Image();
    const bool read = image->initWithImageFile(heightMap);
    const int width = read ? image->getWidth() : 0;
    const int height = read ? image->getHeight() : 0;
    const int bytesPerPixel = read ? image->getBitPerPixel() / 8 : 0;
    bool ok = false;
    if (!read) {
        log("Terrain: the height map \"%s\" cannot be read", heightMap.c_str());
    } else if (width < 2 || height < 2 || width > kMaxHeightMapSide || height > kMaxHeightMapSide) {
        log("Terrain: the height map \"%s\" of %d x %d pixels is refused: each side is 2 to %d pixels",
            heightMap.c_str(), width, height, kMaxHeightMapSide);
    } else if (bytesPerPixel < 1 || bytesPerPixel > 4 ||
               image->getDataLen() < static_cast<ssize_t>(width) * height * bytesPerPixel) {
        log("Terrain: the height map \"%s\" has no plain pixels to read", heightMap.c_str());
    } else {
        _imageWidth = width;
        _imageHeight = height;
        _heights.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        const unsigned char* data = image->getData();
        for (size_t i = 0; i < _heights.size(); ++i) {
            _heights[i] = luminance(data + i * static_cast<size_t>(bytesPerPixel), bytesPerPixel) / 255.0f *
                          _terrainData._mapHeight;
        }
        const auto range = std::minmax_element(_heights.begin(), _heights.end());
        _minHeight = *range.first;
        _maxHeight = *range.second;
        _terrainData._heightMapSrc = heightMap;
        buildGeometry();
        ok = true;
    }
    image->release();
    return ok;
}

bool Terrain::initTextures() {
    TextureCache* textures = Director::getInstance()->getTextureCache();
    assignRetained(_alphaMap, nullptr);
    if (!_terrainData._alphaMapSrc.empty()) {
        assignRetained(_alphaMap, textures->addImage(_terrainData._alphaMapSrc));
    }
    const int amount = std::clamp(_terrainData._detailMapAmount, 0, kMaxDetailMaps);
    for (int i = 0; i < kMaxDetailMaps; ++i) {
        const std::string& source = _terrainData._detailMaps[i]._detailMapSrc;
        assignRetained(_detailTextures[i], i < amount && !source.empty() ? textures->addImage(source) : nullptr);
    }
    return true;
}

void Terrain::resetHeightMap(const std::string& heightMap) { initHeightMap(heightMap); }

void Terrain::reload() {
    initHeightMap(_terrainData._heightMapSrc);
    initTextures();
}

float Terrain::heightAt(int x, int y) const {
    x = std::clamp(x, 0, _imageWidth - 1);
    y = std::clamp(y, 0, _imageHeight - 1);
    return _heights[static_cast<size_t>(y) * static_cast<size_t>(_imageWidth) + static_cast<size_t>(x)];
}

float Terrain::getImageHeight(int pixelX, int pixelY) const {
    if (pixelX < 0 || pixelY < 0 || pixelX >= _imageWidth || pixelY >= _imageHeight) {
        return 0.0f;
    }
    return heightAt(pixelX, pixelY);
}

Vec3 Terrain::getNormal(int pixelX, int pixelY) const {
    if (_heights.empty()) {
        return Vec3(0.0f, 1.0f, 0.0f);
    }
    const float step = 2.0f * _terrainData._mapScale;
    const float dx = (heightAt(pixelX + 1, pixelY) - heightAt(pixelX - 1, pixelY)) / step;
    const float dz = (heightAt(pixelX, pixelY + 1) - heightAt(pixelX, pixelY - 1)) / step;
    return Vec3(-dx, 1.0f, -dz).getNormalized();
}

Vec2 Terrain::convertToTerrainSpace(const Vec2& worldSpace) const {
    Vec3 local(worldSpace.x, 0.0f, worldSpace.y);
    getWorldToNodeTransform().transformPoint(&local);
    const float scale = _terrainData._mapScale;
    return Vec2(local.x / scale + (_imageWidth - 1) * 0.5f, local.z / scale + (_imageHeight - 1) * 0.5f);
}

float Terrain::getHeight(float x, float z, Vec3* normal) const {
    const Vec2 image = convertToTerrainSpace(Vec2(x, z));
    if (_heights.empty() || !(image.x >= 0.0f) || !(image.y >= 0.0f) || image.x > _imageWidth - 1 ||
        image.y > _imageHeight - 1) {
        if (normal) {
            normal->set(0.0f, 1.0f, 0.0f);
        }
        return 0.0f;
    }
    const int i = static_cast<int>(image.x);
    const int j = static_cast<int>(image.y);
    const float u = image.x - i;
    const float v = image.y - j;
    const float top = heightAt(i, j) * (1 - u) + heightAt(i + 1, j) * u;
    const float bottom = heightAt(i, j + 1) * (1 - u) + heightAt(i + 1, j + 1) * u;
    const float local = top * (1 - v) + bottom * v;
    const float scale = _terrainData._mapScale;
    Vec3 point((image.x - (_imageWidth - 1) * 0.5f) * scale, local, (image.y - (_imageHeight - 1) * 0.5f) * scale);
    const Mat4 world = getNodeToWorldTransform();
    world.transformPoint(&point);
    if (normal) {
        const Vec3 n00 = getNormal(i, j), n10 = getNormal(i + 1, j), n01 = getNormal(i, j + 1),
                   n11 = getNormal(i + 1, j + 1);
        Vec3 n = (n00 * (1 - u) + n10 * u) * (1 - v) + (n01 * (1 - u) + n11 * u) * v;
        world.transformVector(&n);
        *normal = n.getNormalized();
    }
    return point.y;
}

float Terrain::getHeight(const Vec2& pos, Vec3* normal) const { return getHeight(pos.x, pos.y, normal); }

int Terrain::getChunkCount() const { return static_cast<int>(_chunks.size()); }

void Terrain::setLODDistance(float lod1, float lod2, float lod3) {
    _lodDistance[0] = lod1;
    _lodDistance[1] = lod2;
    _lodDistance[2] = lod3;
}

void Terrain::setMaxDetailMapAmount(int maxValue) { _maxDetailMapAmount = std::clamp(maxValue, 0, kMaxDetailMaps); }

void Terrain::setDetailMap(unsigned int index, DetailMap detailMap) {
    if (index >= static_cast<unsigned int>(kMaxDetailMaps)) {
        log("Terrain: detail map %u is refused: a terrain has %d slots", index, kMaxDetailMaps);
        return;
    }
    _terrainData._detailMaps[index] = detailMap;
    assignRetained(_detailTextures[index], detailMap._detailMapSrc.empty()
                                                 ? nullptr
                                                 : Director::getInstance()->getTextureCache()->addImage(
                                                       detailMap._detailMapSrc));
}

void Terrain::setAlphaMap(Texture2D* newAlphaMapTexture) { assignRetained(_alphaMap, newAlphaMapTexture); }

void Terrain::setLightMap(const std::string& fileName) {
    assignRetained(_lightMap, Director::getInstance()->getTextureCache()->addImage(fileName));
}

void Terrain::setSkirtHeightRatio(float ratio) {
    _terrainData._skirtHeightRatio = ratio;
    if (!_heights.empty()) {
        buildGeometry();
    }
}

unsigned int Terrain::addVertex(int x, int y, float height) {
    const int w = _imageWidth;
    const int h = _imageHeight;
    const float scale = _terrainData._mapScale;
    const Vec3 n = getNormal(x, y);
    _vertices.insert(_vertices.end(), {(x - (w - 1) * 0.5f) * scale, height, (y - (h - 1) * 0.5f) * scale, n.x, n.y,
                                       n.z, static_cast<float>(x) / (w - 1), static_cast<float>(y) / (h - 1)});
    return static_cast<unsigned int>(_vertices.size() / kFloatsPerVertex - 1);
}

// One vertex a pixel, and the chunks over them; the chunks' triangles are
// made as each level is first drawn.
void Terrain::buildGeometry() {
    const int w = _imageWidth;
    const int h = _imageHeight;
    _vertices.clear();
    _chunks.clear();
    _madeVertices.clear();
    _vertices.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * kFloatsPerVertex);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            addVertex(x, y, heightAt(x, y));
        }
    }
    const int across = static_cast<int>(_terrainData._chunkSize.width);
    const int down = static_cast<int>(_terrainData._chunkSize.height);
    _chunksAcross = (w - 2) / across + 1;
    _chunksDown = (h - 2) / down + 1;
    const float scale = _terrainData._mapScale;
    for (int cy = 0; cy < h - 1; cy += down) {
        for (int cx = 0; cx < w - 1; cx += across) {
            Chunk chunk;
            chunk.x0 = cx;
            chunk.y0 = cy;
            chunk.x1 = std::min(cx + across, w - 1);
            chunk.y1 = std::min(cy + down, h - 1);
            float low = heightAt(cx, cy);
            float high = low;
            for (int y = chunk.y0; y <= chunk.y1; ++y) {
                for (int x = chunk.x0; x <= chunk.x1; ++x) {
                    low = std::min(low, heightAt(x, y));
                    high = std::max(high, heightAt(x, y));
                }
            }
            // The skirts hang below the lowest point.
            low -= _terrainData._skirtHeightRatio * scale;
            chunk.box.set(Vec3((chunk.x0 - (w - 1) * 0.5f) * scale, low, (chunk.y0 - (h - 1) * 0.5f) * scale),
                          Vec3((chunk.x1 - (w - 1) * 0.5f) * scale, high, (chunk.y1 - (h - 1) * 0.5f) * scale));
            const int side = std::min(chunk.x1 - chunk.x0, chunk.y1 - chunk.y0);
            while (chunk.maxLevel < kLodLevels - 1 && (2 << chunk.maxLevel) <= side) {
                ++chunk.maxLevel;
            }
            _chunks.push_back(std::move(chunk));
        }
    }
}

std::vector<int> Terrain::getChunkLevels() const {
    std::vector<int> levels;
    for (const Chunk& chunk : _chunks) {
        levels.push_back(chunk.culled ? -1 : chunk.level);
    }
    return levels;
}

// Each chunk's level from the visiting camera's distance to its middle,
// and whether it lies outside the camera's view; without a camera every
// chunk is drawn whole.
void Terrain::chooseLevels(const Mat4& transform) {
    const Camera* camera = Camera::getVisitingCamera();
    const Mat4 eye = camera ? camera->getNodeToWorldTransform() : Mat4::IDENTITY;
    const Vec3 eyeAt(eye.m[12], eye.m[13], eye.m[14]);
    for (Chunk& chunk : _chunks) {
        AABB world = chunk.box;
        world.transform(transform);
        chunk.culled = camera && _frustumCull && !camera->isVisibleInFrustum(&world);
        int level = 0;
        if (camera) {
            const float distance = (world.getCenter() - eyeAt).length();
            while (level < kLodLevels - 1 && !(distance < _lodDistance[level])) {
                ++level;
            }
        }
        chunk.level = std::min(level, chunk.maxLevel);
    }
}

int Terrain::sideLevel(const Chunk& chunk, int cx, int cy, Side side) const {
    const int nx = cx + (side == RIGHT) - (side == LEFT);
    const int ny = cy + (side == BOTTOM) - (side == TOP);
    if (nx < 0 || ny < 0 || nx >= _chunksAcross || ny >= _chunksDown) {
        return chunk.level;
    }
    return std::max(chunk.level, _chunks[static_cast<size_t>(ny * _chunksAcross + nx)].level);
}

unsigned int Terrain::skirtVertex(int x, int y) {
    const long long key = -1 - (static_cast<long long>(y) * _imageWidth + x);
    const auto found = _madeVertices.find(key);
    if (found != _madeVertices.end()) {
        return found->second;
    }
    const unsigned int index = addVertex(x, y, heightAt(x, y) - _terrainData._skirtHeightRatio * _terrainData._mapScale);
    _madeVertices.emplace(key, index);
    return index;
}

unsigned int Terrain::edgeVertex(const Chunk& chunk, int x, int y, const int levels[4]) {
    const auto own = static_cast<unsigned int>(y * _imageWidth + x);
    if (_crackFixedType != CrackFixedType::INCREASE_LOWER) {
        return own;
    }
    // The neighbour's edge, if coarser: along y for the left and right.
    int level = chunk.level;
    bool alongY = false;
    if ((x == chunk.x0 && levels[LEFT] > level) || (x == chunk.x1 && levels[RIGHT] > level)) {
        level = levels[x == chunk.x0 ? LEFT : RIGHT];
        alongY = true;
    } else if ((y == chunk.y0 && levels[TOP] > level) || (y == chunk.y1 && levels[BOTTOM] > level)) {
        level = levels[y == chunk.y0 ? TOP : BOTTOM];
    } else {
        return own;
    }
    const int at = alongY ? y : x;
    const int from = alongY ? chunk.y0 : chunk.x0;
    const int to = alongY ? chunk.y1 : chunk.x1;
    const int step = 1 << level;
    if ((at - from) % step == 0 || at == to) {
        return own;
    }
    const long long key = (static_cast<long long>(y * _imageWidth + x) << 3) | level;
    const auto found = _madeVertices.find(key);
    if (found != _madeVertices.end()) {
        return found->second;
    }
    const int a = from + (at - from) / step * step;
    const int b = std::min(a + step, to);
    const float ha = alongY ? heightAt(x, a) : heightAt(a, y);
    const float hb = alongY ? heightAt(x, b) : heightAt(b, y);
    const unsigned int index = addVertex(x, y, ha + (hb - ha) * static_cast<float>(at - a) / static_cast<float>(b - a));
    _madeVertices.emplace(key, index);
    return index;
}

namespace {

// The pixels a line of a chunk keeps at a step: every step-th from the
// first, and the last.
std::vector<int> gridLine(int from, int to, int step) {
    std::vector<int> line;
    for (int at = from; at < to; at += step) {
        line.push_back(at);
    }
    line.push_back(to);
    return line;
}

}  // namespace

const std::vector<unsigned int>& Terrain::indicesFor(Chunk& chunk) {
    const int cx = chunk.x0 / static_cast<int>(_terrainData._chunkSize.width);
    const int cy = chunk.y0 / static_cast<int>(_terrainData._chunkSize.height);
    int levels[4];
    int key = chunk.level;
    for (Side side : {LEFT, RIGHT, TOP, BOTTOM}) {
        levels[side] = _crackFixedType == CrackFixedType::INCREASE_LOWER ? sideLevel(chunk, cx, cy, side) : chunk.level;
        key = key * kLodLevels + levels[side];
    }
    auto found = chunk.indices.find(key);
    if (found != chunk.indices.end()) {
        return found->second;
    }
    std::vector<unsigned int>& indices = chunk.indices[key];
    // a b / c d, counter-clockwise seen from above (+y)
    const auto quad = [&indices](unsigned int a, unsigned int b, unsigned int c, unsigned int d) {
        indices.insert(indices.end(), {a, c, b, b, c, d});
    };
    const int step = 1 << chunk.level;
    const std::vector<int> xs = gridLine(chunk.x0, chunk.x1, step);
    const std::vector<int> ys = gridLine(chunk.y0, chunk.y1, step);
    const auto at = [&](int x, int y) { return edgeVertex(chunk, x, y, levels); };
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            quad(at(xs[i], ys[j]), at(xs[i + 1], ys[j]), at(xs[i], ys[j + 1]), at(xs[i + 1], ys[j + 1]));
        }
    }
    if (_crackFixedType == CrackFixedType::SKIRT) {
        // Skirts hang from the chunk's edges, so a neighbour drawn at
        // another level leaves no gap to see through.
        const int ex = chunk.x1;
        const int ey = chunk.y1;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const int x = xs[i];
            const int next = xs[i + 1];
            quad(skirtVertex(x, chunk.y0), skirtVertex(next, chunk.y0), at(x, chunk.y0), at(next, chunk.y0));
            quad(at(x, ey), at(next, ey), skirtVertex(x, ey), skirtVertex(next, ey));
        }
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const int y = ys[j];
            const int next = ys[j + 1];
            quad(at(chunk.x0, y), at(chunk.x0, next), skirtVertex(chunk.x0, y), skirtVertex(chunk.x0, next));
            quad(skirtVertex(ex, y), skirtVertex(ex, next), at(ex, y), at(ex, next));
        }
    }
    return indices;
}

void Terrain::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_chunks.empty()) {
        return;
    }
    chooseLevels(transform);
    std::vector<const std::vector<unsigned int>*> drawList;
    for (Chunk& chunk : _chunks) {
        if (!chunk.culled) {
            drawList.push_back(&indicesFor(chunk));
        }
    }
    _drawnChunks = static_cast<int>(drawList.size());
    if (drawList.empty()) {
        return;
    }
    _command.init(getGlobalZOrder(), transform, flags);
    _command.set3D(true);
    _command.setTransparent(false);
    _command.setSkipBatching(true);
    const Mat4 model = transform;
    _command.func = [this, model, drawList]() { execute(model, drawList); };
    // The command runs on this object when the queue is drawn.
    renderer->retainUntilRendered(this);
    renderer->addCommand(&_command);
}

void Terrain::execute(const Mat4& transform, const std::vector<const std::vector<unsigned int>*>& drawList) {
    GLProgram* program = GL::isContextCurrent() ? terrainProgram() : nullptr;
    if (!program) {
        return;
    }
    GL::enable(GL_DEPTH_TEST);
    GL::depthFunc(GL_LEQUAL);
    GL::depthMask(true);
    GL::enable(GL_CULL_FACE);
    GL::cullFace(GL_BACK);
    GL::blendFunc(GL_ONE, GL_ZERO);
    program->use();
    program->setUniformsForBuiltins(transform);
    program->setUniformLocationWithMatrix4fv(program->getUniformLocation("u_model"), transform.m, 1);
    const int amount = std::min(std::clamp(_terrainData._detailMapAmount, 0, kMaxDetailMaps), _maxDetailMapAmount);
    int detailCount = 0;
    float sizes[kMaxDetailMaps] = {};
    while (detailCount < amount && _detailTextures[detailCount]) {
        sizes[detailCount] = _terrainData._detailMaps[detailCount]._detailMapSize;
        GL::bindTexture2DN(static_cast<GLuint>(detailCount + 1), _detailTextures[detailCount]->getName());
        ++detailCount;
    }
    if (_alphaMap) {
        GL::bindTexture2DN(0, _alphaMap->getName());
    }
    const char* samplers[] = {"u_alphaMap", "u_detail0", "u_detail1", "u_detail2", "u_detail3"};
    for (int unit = 0; unit < 5; ++unit) {
        program->setUniformLocationWith1i(program->getUniformLocation(samplers[unit]), unit);
    }
    program->setUniformLocationWith1fv(program->getUniformLocation("u_detailSize"), sizes, kMaxDetailMaps);
    program->setUniformLocationWith1i(program->getUniformLocation("u_detailCount"), detailCount);
    program->setUniformLocationWith1i(program->getUniformLocation("u_hasAlphaMap"), _alphaMap ? 1 : 0);
    program->setUniformLocationWith3f(program->getUniformLocation("u_lightDir"), _lightDir.x, _lightDir.y,
                                      _lightDir.z);
    const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    GL::enableVertexAttribs((1u << GLProgram::VERTEX_ATTRIB_POSITION) | (1u << GLProgram::VERTEX_ATTRIB_NORMAL) |
                            (1u << GLProgram::VERTEX_ATTRIB_TEX_COORD));
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, false, stride, _vertices.data());
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_NORMAL, 3, GL_FLOAT, false, stride, _vertices.data() + 3);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, false, stride, _vertices.data() + 6);
    // One draw of every chunk's triangles: a draw lets go of the arrays.
    _drawIndices.clear();
    for (const std::vector<unsigned int>* indices : drawList) {
        _drawIndices.insert(_drawIndices.end(), indices->begin(), indices->end());
    }
    GL::drawElements(_drawWire ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(_drawIndices.size()), GL_UNSIGNED_INT,
                     _drawIndices.data());
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(static_cast<ptrdiff_t>(_drawIndices.size()));
    GL::disable(GL_CULL_FACE);
    GL::bindTexture2DN(0, 0);
    // Back to the renderer's own depth state for what draws next.
    GL::depthMask(renderer->getDepthTest());
    if (!renderer->getDepthTest()) {
        GL::disable(GL_DEPTH_TEST);
    }
}

}  // namespace duroz2d

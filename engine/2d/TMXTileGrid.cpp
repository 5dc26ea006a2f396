#include "engine/2d/TMXTileGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/2d/TMXXMLParser.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/math/Vec4.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

void TMXTileGrid::assign(const TMXLayerInfo* layerInfo, const TMXMapInfo* mapInfo) {
    width = static_cast<int>(layerInfo->_layerSize.width);
    height = static_cast<int>(layerInfo->_layerSize.height);
    tiles = layerInfo->_tiles;
    tiles.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    mapTileSize = mapInfo->getTileSize();
    orientation = mapInfo->getOrientation();
    staggerAxis = mapInfo->getStaggerAxis();
    staggerIndex = mapInfo->getStaggerIndex();
    hexSideLength = mapInfo->getHexSideLength();
}

bool TMXTileGrid::contains(const Vec2& at) const {
    return at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(width) && at.y < static_cast<float>(height);
}

size_t TMXTileGrid::indexOf(const Vec2& at) const {
    return static_cast<size_t>(at.y) * static_cast<size_t>(width) + static_cast<size_t>(at.x);
}

Vec2 TMXTileGrid::coordinateOf(size_t index) const {
    const size_t w = width > 0 ? static_cast<size_t>(width) : 1;
    return Vec2(static_cast<float>(index % w), static_cast<float>(index / w));
}

// Staggered maps are hexagonal ones whose side has no length.
float TMXTileGrid::sideLength() const {
    return orientation == TMXOrientationHex ? static_cast<float>(hexSideLength) : 0.0f;
}

int TMXTileGrid::sixthsTurned(uint32_t gid) const {
    if (orientation != TMXOrientationHex) {
        return 0;
    }
    return ((gid & kTMXTileDiagonalFlag) ? 1 : 0) + ((gid & kTMXTileHexagonal120Flag) ? 2 : 0);
}

Vec2 TMXTileGrid::positionAt(const Vec2& at) const {
    const float x = std::floor(at.x);
    const float y = std::floor(at.y);
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    const float w = mapTileSize.width;
    const float h = mapTileSize.height;
    switch (orientation) {
        case TMXOrientationOrtho:
            return Vec2(x * w, (H - y - 1) * h);
        case TMXOrientationIso:
            return Vec2(w / 2 * (W + x - y - 1), h / 2 * (2 * H - x - y - 2));
        default: {
            const float side = sideLength();
            const bool evenShifts = staggerIndex == TMXStaggerIndex_Even;
            if (staggerAxis == TMXStaggerAxis_X) {
                const bool shifted = (static_cast<int>(x) % 2 == 0) == evenShifts;
                return Vec2(x * (w + side) / 2, (H - 1 - y) * h + (shifted ? 0.0f : h / 2));
            }
            const bool shifted = (static_cast<int>(y) % 2 == 0) == evenShifts;
            return Vec2(x * w + (shifted ? w / 2 : 0.0f), (H - 1 - y) * (h + side) / 2);
        }
    }
}

Size TMXTileGrid::contentSize() const {
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    const float w = mapTileSize.width;
    const float h = mapTileSize.height;
    switch (orientation) {
        case TMXOrientationOrtho:
            return Size(W * w, H * h);
        case TMXOrientationIso:
            return Size((W + H) * w / 2, (W + H) * h / 2);
        default: {
            const float side = sideLength();
            if (staggerAxis == TMXStaggerAxis_X) {
                return Size((W - 1) * (w + side) / 2 + w, H * h + h / 2);
            }
            return Size(W * w + w / 2, (H - 1) * (h + side) / 2 + h);
        }
    }
}

namespace {

// The cosine and sine of 0 to 3 sixths of a turn, exact where they can be.
constexpr float kSixthTurns[4][2] = {{1.0f, 0.0f}, {0.5f, 0.8660254f}, {-0.5f, 0.8660254f}, {-1.0f, 0.0f}};

// The point turned clockwise about the middle by the sixths of a turn.
Vec2 turnedClockwise(const Vec2& point, const Vec2& middle, int sixths) {
    if (sixths == 0) {
        return point;
    }
    const float c = kSixthTurns[sixths][0];
    const float s = kSixthTurns[sixths][1];
    const Vec2 d = point - middle;
    return Vec2(middle.x + d.x * c + d.y * s, middle.y - d.x * s + d.y * c);
}

}  // namespace

bool TMXTileGrid::tileQuad(uint32_t gid, size_t index, const TMXTilesetInfo* tileset, const Size& textureSize,
                           const Color4B& color, V3F_C4B_T2F_Quad* quad) const {
    if (!tileset) {
        return false;
    }
    const int sixths = sixthsTurned(gid);
    gid = tileset->getShownGID(gid);
    const uint32_t number = gid & kTMXFlippedMask;
    if (number == 0 || number < tileset->_firstGid || textureSize.width <= 0 ||
        textureSize.height <= 0) {
        return false;
    }
    const Size& tile = tileset->_tileSize;
    const float stepX = tile.width + static_cast<float>(tileset->_spacing);
    const float stepY = tile.height + static_cast<float>(tileset->_spacing);
    const auto columns = static_cast<uint32_t>(
        std::max(0.0f, (textureSize.width - 2.0f * tileset->_margin + tileset->_spacing) / stepX));
    const auto rows = static_cast<uint32_t>(
        std::max(0.0f, (textureSize.height - 2.0f * tileset->_margin + tileset->_spacing) / stepY));
    if (static_cast<uint64_t>(number - tileset->_firstGid) >= static_cast<uint64_t>(columns) * rows) {
        return false;
    }
    const Rect rect = tileset->getRectForGID(number);
    const float u0 = rect.origin.x / textureSize.width;
    const float u1 = (rect.origin.x + tile.width) / textureSize.width;
    const float v0 = rect.origin.y / textureSize.height;
    const float v1 = (rect.origin.y + tile.height) / textureSize.height;

    const bool diagonal = orientation != TMXOrientationHex && (gid & kTMXTileDiagonalFlag) != 0;
    const Vec2 at = positionAt(coordinateOf(index)) + Vec2(tileset->_tileOffset.x, -tileset->_tileOffset.y);
    const float shownWidth = diagonal ? tile.height : tile.width;
    const float shownHeight = diagonal ? tile.width : tile.height;
    const Vec2 middle = at + Vec2(shownWidth / 2, shownHeight / 2);
    // Each corner samples the texture where the editor's flips send it:
    // vertical first, then horizontal, then across the diagonal; a
    // hexagonal turn then moves the corner itself.
    const auto corner = [&](V3F_C4B_T2F* vertex, float px, float py) {
        const Vec2 unturned(at.x + px * shownWidth, at.y + (1 - py) * shownHeight);
        const Vec2 point = turnedClockwise(unturned, middle, sixths);
        vertex->vertices = Vec3(point.x, point.y, 0);
        vertex->colors = color;
        float sx = px;
        float sy = py;
        if (gid & kTMXTileVerticalFlag) {
            sy = 1 - sy;
        }
        if (gid & kTMXTileHorizontalFlag) {
            sx = 1 - sx;
        }
        if (diagonal) {
            std::swap(sx, sy);
        }
        vertex->texCoords = Tex2F(u0 + sx * (u1 - u0), v0 + sy * (v1 - v0));
    };
    corner(&quad->tl, 0, 0);
    corner(&quad->tr, 1, 0);
    corner(&quad->bl, 0, 1);
    corner(&quad->br, 1, 1);
    return true;
}

Rect visibleRectInNode(const Mat4& modelView) {
    const float big = 1e9f;
    const Rect everything(-big, -big, 2 * big, 2 * big);
    const Mat4 clip = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * modelView;
    const Mat4 toNode = clip.getInversed();
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    for (float cx : {-1.0f, 1.0f}) {
        for (float cy : {-1.0f, 1.0f}) {
            Vec4 nearPoint = toNode * Vec4(cx, cy, -1, 1);
            Vec4 farPoint = toNode * Vec4(cx, cy, 1, 1);
            if (nearPoint.w == 0 || farPoint.w == 0) {
                return everything;
            }
            const Vec3 a(nearPoint.x / nearPoint.w, nearPoint.y / nearPoint.w, nearPoint.z / nearPoint.w);
            const Vec3 b(farPoint.x / farPoint.w, farPoint.y / farPoint.w, farPoint.z / farPoint.w);
            // Where the ray through the corner meets the node's plane.
            const float t = a.z == b.z ? 0.0f : a.z / (a.z - b.z);
            const float x = a.x + t * (b.x - a.x);
            const float y = a.y + t * (b.y - a.y);
            if (!std::isfinite(x) || !std::isfinite(y)) {
                return everything;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

namespace {

// The image's RGBA pixels with every opaque pixel of the key made
// transparent, as the editor keys a tileset image. An image without alpha
// is opaque, so its pixels count as premultiplied.
bool keyOut(const Image& image, const Color3B& key, Image* keyed) {
    const bool alpha = image.getRenderFormat() == PixelFormat::RGBA8888;
    if (!alpha && image.getRenderFormat() != PixelFormat::RGB888) {
        return false;
    }
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    const size_t step = alpha ? 4 : 3;
    std::vector<unsigned char> rgba(count * 4);
    const unsigned char* in = image.getData();
    for (size_t i = 0; i < count; ++i, in += step) {
        unsigned char* out = &rgba[i * 4];
        const unsigned char a = alpha ? in[3] : 255;
        if (a == 255 && in[0] == key.r && in[1] == key.g && in[2] == key.b) {
            continue;  // left all zero
        }
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = a;
    }
    return keyed->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), image.getWidth(),
                                  image.getHeight(), 8, !alpha || image.hasPremultipliedAlpha());
}

// The tileset's keyed texture, cached under the image's path and the key;
// null when the image cannot be decoded here.
Texture2D* keyedTilesetTexture(TextureCache* cache, const TMXTilesetInfo* tileset) {
    const Color3B& key = tileset->_transparentColor;
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "#%02x%02x%02x", key.r, key.g, key.b);
    const std::string cacheKey = tileset->_sourceImage + suffix;
    if (Texture2D* cached = cache->getTextureForKey(cacheKey)) {
        return cached;
    }
    // Neither image outlives the call: the texture copies the pixels.
    Image image;
    Image keyed;
    if (!image.initWithImageFile(tileset->_sourceImage) || !keyOut(image, key, &keyed)) {
        return nullptr;
    }
    return cache->addImage(&keyed, cacheKey);
}

}  // namespace

// The tileset's image through the texture cache, keyed when the tileset
// names a transparent colour; null (logged) when it does not load.
Texture2D* loadTilesetTexture(TMXTilesetInfo* tilesetInfo, const std::string& layerName) {
    if (tilesetInfo && tilesetInfo->_sourceImage.empty()) {
        log("TMXLayer: tileset \"%s\" of layer \"%s\" has no image of all its tiles; tilesets of one image "
            "per tile are not read",
            tilesetInfo->_name.c_str(), layerName.c_str());
        return nullptr;
    }
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = nullptr;
    if (tilesetInfo && cache) {
        if (tilesetInfo->_keyed) {
            texture = keyedTilesetTexture(cache, tilesetInfo);
            if (!texture) {
                log("TMXLayer: the tileset image \"%s\" of layer \"%s\" cannot be keyed; it is drawn unkeyed",
                    tilesetInfo->_sourceImage.c_str(), layerName.c_str());
            }
        }
        if (!texture) {
            texture = cache->addImage(tilesetInfo->_sourceImage);
        }
    }
    if (!texture) {
        log("TMXLayer: the tileset image \"%s\" of layer \"%s\" does not load",
            tilesetInfo ? tilesetInfo->_sourceImage.c_str() : "", layerName.c_str());
        return nullptr;
    }
    tilesetInfo->_imageSize = texture->getContentSizeInPixels();
    return texture;
}

Color4B tileColor(GLubyte opacity, const Texture2D* texture) {
    if (texture && !texture->hasPremultipliedAlpha()) {
        return Color4B(255, 255, 255, opacity);
    }
    return Color4B(opacity, opacity, opacity, opacity);
}

void addTileQuadCommands(Renderer* renderer, std::vector<std::unique_ptr<QuadCommand>>* commands,
                         V3F_C4B_T2F_Quad* quads, size_t total, float globalZOrder, Texture2D* texture,
                         GLProgramState* programState, const BlendFunc& blend, const Mat4& transform,
                         uint32_t flags) {
    const auto perCommand = static_cast<size_t>(QuadCommand::MAX_QUADS);
    for (size_t first = 0, command = 0; first < total; first += perCommand, ++command) {
        if (command == commands->size()) {
            commands->push_back(std::make_unique<QuadCommand>());
        }
        (*commands)[command]->init(globalZOrder, texture, programState, blend, quads + first,
                                   static_cast<ptrdiff_t>(std::min(perCommand, total - first)), transform, flags);
        renderer->addCommand((*commands)[command].get());
    }
}

Value propertyOf(const ValueMap& properties, const std::string& name) {
    auto found = properties.find(name);
    return found == properties.end() ? Value() : found->second;
}

}  // namespace duroz2d

#include "nodes/VekParticleNode.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "nodes/EasyJson.h"
#include "nodes/FrameNames.h"

namespace duroz2d {
namespace brinmar {

namespace {

std::unordered_map<std::string, ValueMap>& configCache() {
    static std::unordered_map<std::string, ValueMap> cache;
    return cache;
}

// Keys whose integral numbers are kept as integers; every other number is
// a float.
bool isIntegerKey(const std::string& key) {
    static const std::unordered_set<std::string> keys = {"mode", "ptype", "max", "bfs", "bfd"};
    return keys.count(key) != 0;
}

// The members of the file's root object as engine values; other member
// types are logged and left out.
ValueMap readConfig(const EasyJson::JsonObject* root) {
    ValueMap config;
    for (const EasyJson::JsonObject* member = root->child; member; member = member->next) {
        if (!member->key) {
            continue;
        }
        const std::string key = member->key;
        switch (member->type) {
            case EasyJson::JSON_INT:
                config[key] = isIntegerKey(key) ? Value(static_cast<int>(member->intValue)) : Value(member->floatValue);
                break;
            case EasyJson::JSON_FLOAT:
                config[key] = Value(member->floatValue);
                break;
            case EasyJson::JSON_TRUE:
            case EasyJson::JSON_FALSE:
                config[key] = Value(member->type == EasyJson::JSON_TRUE);
                break;
            case EasyJson::JSON_STRING:
                config[key] = Value(member->stringValue ? member->stringValue : "");
                break;
            default:
                log("un support type! %d", member->type);
                break;
        }
    }
    return config;
}

// The file's keys, read and cached on first use. A file that is not there
// or holds no JSON object is not cached, so that it is read again once it
// is there.
const ValueMap& configOf(const std::string& file) {
    auto& cache = configCache();
    const auto found = cache.find(file);
    if (found != cache.end()) {
        return found->second;
    }
    static const ValueMap empty;
    const std::string text = FileUtils::getInstance()->getStringFromFile(file);
    EasyJson::JsonObject* root = EasyJson::parse(text.c_str());
    if (!root || root->type != EasyJson::JSON_OBJECT) {
        log("VekParticleNode: %s holds no particle object", file.c_str());
        EasyJson::freeTree(root);
        return empty;
    }
    ValueMap& config = cache[file] = readConfig(root);
    EasyJson::freeTree(root);
    return config;
}

const Value& valueOf(const ValueMap& config, const char* key) {
    static const Value none;
    const auto found = config.find(key);
    return found == config.end() ? none : found->second;
}

float floatOf(const ValueMap& config, const char* key) { return valueOf(config, key).asFloat(); }
int intOf(const ValueMap& config, const char* key) { return valueOf(config, key).asInt(); }

Color4F colorOf(const ValueMap& config, const char* r, const char* g, const char* b, const char* a) {
    return Color4F(floatOf(config, r), floatOf(config, g), floatOf(config, b), floatOf(config, a));
}

GLubyte byteOf(float value) { return static_cast<GLubyte>(std::min(255.0f, std::max(0.0f, value))); }

}  // namespace

VekParticleNode* VekParticleNode::create(const std::string& image, int totalParticles, float duration) {
    return initAndAutorelease(new VekParticleNode(), [&](VekParticleNode* node) {
        return node->initWithConfig(image, totalParticles, duration);
    });
}

VekParticleNode* VekParticleNode::createWithJson(const std::string& file, int totalParticles, float duration) {
    return initAndAutorelease(new VekParticleNode(), [&](VekParticleNode* node) {
        return node->initWithJson(file, totalParticles, duration);
    });
}

void VekParticleNode::addCachedJsonFile(const std::string& file, const ValueMap& config) {
    if (config.empty()) {
        configCache().erase(file);
    } else {
        configCache()[file] = config;
    }
}

void VekParticleNode::removeCachedJsonFile() { configCache().clear(); }

const ValueMap* VekParticleNode::getCachedJsonFile(const std::string& file) {
    const auto found = configCache().find(file);
    return found == configCache().end() ? nullptr : &found->second;
}

bool VekParticleNode::initWithJson(const std::string& file, int totalParticles, float duration) {
    const ValueMap& config = configOf(file);
    const std::string image = valueOf(config, "img").asString();
    const int total = totalParticles == 0 ? intOf(config, "max") : totalParticles;
    const float seconds = duration == 0 ? floatOf(config, "d") : duration;
    if (!initWithConfig(image, total, seconds)) {
        return false;
    }
    applyConfig(config);
    return true;
}

void VekParticleNode::applyConfig(const ValueMap& config) {
    setAngle(floatOf(config, "a"));
    setAngleVar(floatOf(config, "av"));
    setBlendFunc(BlendFunc{static_cast<GLenum>(intOf(config, "bfs")), static_cast<GLenum>(intOf(config, "bfd"))});
    setStartColor(colorOf(config, "scr", "scg", "scb", "sca"));
    setStartColorVar(colorOf(config, "scvr", "scvg", "scvb", "scva"));
    setEndColor(colorOf(config, "ecr", "ecg", "ecb", "eca"));
    setEndColorVar(colorOf(config, "ecvr", "ecvg", "ecvb", "ecva"));
    setStartSize(floatOf(config, "ss"));
    setStartSizeVar(floatOf(config, "ssv"));
    setEndSize(floatOf(config, "es"));
    setEndSizeVar(floatOf(config, "esv"));
    setPosVar(Vec2(floatOf(config, "spvx"), floatOf(config, "spvy")));
    setStartSpin(floatOf(config, "sr"));
    setStartSpinVar(floatOf(config, "srv"));
    setEndSpin(floatOf(config, "er"));
    setEndSpinVar(floatOf(config, "erv"));
    setEmitterMode(intOf(config, "mode") == 0 ? Mode::GRAVITY : Mode::RADIUS);
    if (getEmitterMode() == Mode::GRAVITY) {
        setGravity(Vec2(floatOf(config, "agx"), floatOf(config, "agy")));
        setSpeed(floatOf(config, "as"));
        setSpeedVar(floatOf(config, "asv"));
        setRadialAccel(floatOf(config, "ara"));
        setRadialAccelVar(floatOf(config, "arav"));
        setTangentialAccel(floatOf(config, "ata"));
        setTangentialAccelVar(floatOf(config, "atav"));
        setRotationIsDir(valueOf(config, "arid").asBool());
    } else {
        setStartRadius(floatOf(config, "bsr"));
        setStartRadiusVar(floatOf(config, "bsrv"));
        setEndRadius(floatOf(config, "ber"));
        setEndRadiusVar(floatOf(config, "berv"));
        setRotatePerSecond(floatOf(config, "brps"));
        setRotatePerSecondVar(floatOf(config, "brpsv"));
    }
    setLife(floatOf(config, "l"));
    setLifeVar(floatOf(config, "lv"));
    setEmissionRate(floatOf(config, "rate"));
    const int type = intOf(config, "ptype");
    setPositionType(type == 0 ? PositionType::FREE : type == 1 ? PositionType::RELATIVE : PositionType::GROUPED);
}

bool VekParticleNode::initWithConfig(const std::string& image, int totalParticles, float duration) {
    if (_totalParticles > 0) {
        // A used node: its particles go and it emits again.
        setTotalParticles(totalParticles);
        if (_totalParticles != totalParticles) {
            return false;
        }
        resetSystem();
    } else if (!initWithTotalParticles(totalParticles)) {
        return false;
    }
    _positionScale = Vec2(1, 1);

    Texture2D* texture = nullptr;
    Rect rect;
    Size untrimmed;
    Vec2 offset;
    bool rotated = false;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(lastPathPart(image))) {
        texture = frame->getTexture();
        rect = frame->getRect();
        untrimmed = frame->getOriginalSize();
        offset = frame->getOffset();
        rotated = frame->isRotated();
    } else if (!image.empty()) {
        texture = Director::getInstance()->getTextureCache()->addImage(image);
        if (texture) {
            rect = Rect(Vec2::ZERO, texture->getContentSize());
            untrimmed = rect.size;
        }
    }
    // The extents are over the larger side: an image without one has none.
    const float side = std::max(untrimmed.width, untrimmed.height);
    if (!texture || !(side > 0)) {
        log("VekParticleNode: the particle image '%s' is not there or has no size", image.c_str());
        return false;
    }
    setTexture(texture);
    _leftExtent = (offset.x - rect.size.width / 2) / side;
    _rightExtent = (offset.x + rect.size.width / 2) / side;
    _topExtent = (offset.y + rect.size.height / 2) / side;
    _bottomExtent = (offset.y - rect.size.height / 2) / side;
    initTexCoordsWithRect(rect, rotated);
    setDuration(duration);
    setAutoRemoveOnFinish(duration > 0);
    return true;
}

void VekParticleNode::setPosValues(const Vec2& positionVariance, const Vec2& positionScale) {
    setPosVar(positionVariance);
    _positionScale = positionScale;
}

void VekParticleNode::setParticleQuad(V3F_C4B_T2F_Quad& quad, size_t i, const Vec2& pos, const Tint& tint) const {
    const ParticleData& p = _particleData;
    const float alpha = p.colorA[i];
    const Color4B color =
        _opacityModifyRGB
            ? Color4B(byteOf(p.colorR[i] * alpha * tint.r), byteOf(p.colorG[i] * alpha * tint.g),
                      byteOf(p.colorB[i] * alpha * tint.b), byteOf(tint.a * alpha))
            : Color4B(byteOf(tint.r * p.colorR[i]), byteOf(tint.g * p.colorG[i]), byteOf(tint.b * p.colorB[i]),
                      byteOf(tint.a * alpha));
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
    quad.bl.texCoords = _texCoords[0];
    quad.br.texCoords = _texCoords[1];
    quad.tl.texCoords = _texCoords[2];
    quad.tr.texCoords = _texCoords[3];

    const float size = p.size[i];
    const float left = size * _leftExtent;
    const float right = size * _rightExtent;
    const float bottom = size * _bottomExtent;
    const float top = size * _topExtent;
    if (p.rotation[i] != 0) {
        const float angle = -(p.rotation[i] * 0.017453292f);
        const float c = std::cos(angle);
        const float n = std::sin(angle);
        const auto corner = [&](float x, float y) { return Vec3(pos.x + x * c - y * n, pos.y + x * n + y * c, 0); };
        quad.bl.vertices = corner(left, bottom);
        quad.br.vertices = corner(right, bottom);
        quad.tl.vertices = corner(left, top);
        quad.tr.vertices = corner(right, top);
    } else {
        quad.bl.vertices = Vec3(pos.x + left, pos.y + bottom, 0);
        quad.br.vertices = Vec3(pos.x + right, pos.y + bottom, 0);
        quad.tl.vertices = Vec3(pos.x + left, pos.y + top, 0);
        quad.tr.vertices = Vec3(pos.x + right, pos.y + top, 0);
    }
}

void VekParticleNode::updateParticleQuads() {
    V3F_C4B_T2F_Quad* quads = getQuads();
    if (!quads) {
        return;
    }
    if (_particleCount >= 1) {
        const ParticleData& p = _particleData;
        const Vec2 offset = _batchNode ? _position : Vec2::ZERO;
        const Color3B& color = getDisplayedColor();
        const float opacity = getDisplayedOpacity();
        const float rgbScale = _opacityModifyRGB ? opacity / 255.0f : 1.0f;
        const Tint tint{color.r * rgbScale, color.g * rgbScale, color.b * rgbScale, opacity};
        const Vec2 current = getCurrentPos();
        const auto count = static_cast<size_t>(_particleCount);
        switch (_positionType) {
            case PositionType::FREE: {
                // Birth points and the emitter are in world space.
                const Mat4 worldToNode = getWorldToNodeTransform();
                Vec3 emitter(current.x, current.y, 0);
                worldToNode.transformPoint(&emitter);
                for (size_t i = 0; i < count; ++i) {
                    Vec3 start(p.startPosX[i], p.startPosY[i], 0);
                    worldToNode.transformPoint(&start);
                    const Vec2 pos(p.posx[i] * _positionScale.x - ((emitter.x - start.x) - offset.x),
                                   p.posy[i] * _positionScale.y - ((emitter.y - start.y) - offset.y));
                    setParticleQuad(quads[i], i, pos, tint);
                }
                break;
            }
            case PositionType::RELATIVE:
                // Relative particles follow the emitter's moves unscaled.
                for (size_t i = 0; i < count; ++i) {
                    const Vec2 pos(p.posx[i] - (current.x - p.startPosX[i]) + offset.x,
                                   p.posy[i] - (current.y - p.startPosY[i]) + offset.y);
                    setParticleQuad(quads[i], i, pos, tint);
                }
                break;
            default:
                for (size_t i = 0; i < count; ++i) {
                    const Vec2 pos(p.posx[i] * _positionScale.x + offset.x, p.posy[i] * _positionScale.y + offset.y);
                    setParticleQuad(quads[i], i, pos, tint);
                }
                break;
        }
    }
    blankDeadBatchQuads(quads);
}

}  // namespace brinmar
}  // namespace duroz2d

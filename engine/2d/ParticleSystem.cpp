#include "engine/2d/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleTextures.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {

// The float arrays of ParticleData, in the order they lie in one block.
constexpr unsigned int kFloatArrays = 25;

// A uniform random number in [-1, 1].
float randomMinus1To1() {
    static std::minstd_rand engine(20260101u);
    static std::uniform_real_distribution<float> range(-1.0f, 1.0f);
    return range(engine);
}

float clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

float degreesToRadians(float degrees) { return degrees * 0.01745329252f; }

bool countInRange(int count) { return count >= 0 && count <= ParticleData::kMaxCount; }

// Nested particle files are flat: a little depth is plenty.
constexpr int kPlistDepth = 16;

}  // namespace

// ---- ParticleData ----

ParticleData::ParticleData() = default;

ParticleData::~ParticleData() { release(); }

bool ParticleData::init(int count) {
    if (!countInRange(count)) {
        log("ParticleData: a count of %d is refused (0 to %d)", count, kMaxCount);
        return false;
    }
    const auto n = static_cast<unsigned int>(count);
    std::vector<float>(static_cast<size_t>(n) * kFloatArrays, 0.0f).swap(_values);
    std::vector<unsigned int>(n, 0u).swap(_atlasIndices);
    pointInto(n);
    return true;
}

void ParticleData::release() {
    std::vector<float>().swap(_values);
    std::vector<unsigned int>().swap(_atlasIndices);
    pointInto(0);
}

void ParticleData::pointInto(unsigned int count) {
    maxCount = count;
    float* base = count ? _values.data() : nullptr;
    float** arrays[kFloatArrays] = {&posx,        &posy,           &startPosX,         &startPosY,
                                    &colorR,      &colorG,         &colorB,            &colorA,
                                    &deltaColorR, &deltaColorG,    &deltaColorB,       &deltaColorA,
                                    &size,        &deltaSize,      &rotation,          &deltaRotation,
                                    &timeToLive,  &modeA.dirX,     &modeA.dirY,        &modeA.radialAccel,
                                    &modeA.tangentialAccel,        &modeB.angle,       &modeB.degreesPerSecond,
                                    &modeB.radius,                 &modeB.deltaRadius};
    for (unsigned int i = 0; i < kFloatArrays; ++i) {
        *arrays[i] = base ? base + static_cast<size_t>(i) * count : nullptr;
    }
    atlasIndex = count ? _atlasIndices.data() : nullptr;
}

void ParticleData::copyParticle(int p1, int p2) {
    if (!isValidIndex(p1) || !isValidIndex(p2)) {
        log("ParticleData: copyParticle(%d, %d) is outside the %u particles", p1, p2, maxCount);
        return;
    }
    const auto to = static_cast<size_t>(p1);
    const auto from = static_cast<size_t>(p2);
    for (unsigned int i = 0; i < kFloatArrays; ++i) {
        float* array = _values.data() + static_cast<size_t>(i) * maxCount;
        array[to] = array[from];
    }
    atlasIndex[to] = atlasIndex[from];
}

// ---- ParticleSystem: creation ----

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return initAndAutorelease(new ParticleSystem(), [&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    return initAndAutorelease(new ParticleSystem(),
                              [&](ParticleSystem* p) { return p->initWithTotalParticles(numberOfParticles); });
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() { DUROZ_SAFE_RELEASE(_texture); }

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!countInRange(numberOfParticles)) {
        log("ParticleSystem: a total of %d particles is refused (0 to %d)", numberOfParticles, ParticleData::kMaxCount);
        return false;
    }
    if (!Node::init() || !_particleData.init(numberOfParticles)) {
        return false;
    }
    _totalParticles = _allocatedParticles = numberOfParticles;
    _particleCount = 0;
    _isActive = true;
    _paused = false;
    _elapsed = 0;
    _emitCounter = 0;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plistFile);
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        log("ParticleSystem: %s: the file is not there", plistFile.c_str());
        return false;
    }
    const Data data = files->getDataFromFile(fullPath);
    ValueMap dictionary;
    std::string error;
    if (!plist::read(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()), kPlistDepth,
                     dictionary, error)) {
        log("ParticleSystem: %s: %s", fullPath.c_str(), error.c_str());
        return false;
    }
    _plistFile = fullPath;
    const size_t slash = fullPath.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    const bool made = initWithDictionary(dictionary, dirname);
    if (!made) {
        _plistFile.clear();
    }
    return made;
}

bool ParticleSystem::initWithDictionary(ValueMap& dictionary) { return initWithDictionary(dictionary, ""); }

namespace {

float number(const ValueMap& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? 0.0f : found->second.asFloat();
}

int integer(const ValueMap& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? 0 : found->second.asInt();
}

Color4F color(const ValueMap& dictionary, const std::string& prefix) {
    return Color4F(number(dictionary, (prefix + "Red").c_str()), number(dictionary, (prefix + "Green").c_str()),
                   number(dictionary, (prefix + "Blue").c_str()), number(dictionary, (prefix + "Alpha").c_str()));
}

}  // namespace

bool ParticleSystem::initWithDictionary(ValueMap& dictionary, const std::string& dirname) {
    const std::string source = _plistFile.empty() ? std::string("a dictionary") : _plistFile;
    // The count comes first: nothing is allocated for a count out of range.
    auto maxParticles = dictionary.find("maxParticles");
    const double total = maxParticles == dictionary.end() ? 0.0 : maxParticles->second.asDouble();
    if (!(total >= 0 && total <= ParticleData::kMaxCount)) {
        log("ParticleSystem: %s: maxParticles %g is out of range (0 to %d)", source.c_str(), total,
            ParticleData::kMaxCount);
        return false;
    }
    Texture2D* texture = textureFromDictionary(dictionary, dirname);
    if (!texture || !initWithTotalParticles(static_cast<int>(total))) {
        return false;
    }
    setTexture(texture);
    _duration = number(dictionary, "duration");
    _life = number(dictionary, "particleLifespan");
    _lifeVar = number(dictionary, "particleLifespanVariance");
    _angle = number(dictionary, "angle");
    _angleVar = number(dictionary, "angleVariance");
    // A file without blend factors keeps the texture's own blending, not
    // factors of 0 that would draw nothing.
    if (dictionary.count("blendFuncSource") || dictionary.count("blendFuncDestination")) {
        _blendFunc.src = static_cast<GLenum>(integer(dictionary, "blendFuncSource"));
        _blendFunc.dst = static_cast<GLenum>(integer(dictionary, "blendFuncDestination"));
    }
    _startColor = color(dictionary, "startColor");
    _startColorVar = color(dictionary, "startColorVariance");
    _endColor = color(dictionary, "finishColor");
    _endColorVar = color(dictionary, "finishColorVariance");
    _startSize = number(dictionary, "startParticleSize");
    _startSizeVar = number(dictionary, "startParticleSizeVariance");
    _endSize = number(dictionary, "finishParticleSize");
    _endSizeVar = number(dictionary, "finishParticleSizeVariance");
    _startSpin = number(dictionary, "rotationStart");
    _startSpinVar = number(dictionary, "rotationStartVariance");
    _endSpin = number(dictionary, "rotationEnd");
    _endSpinVar = number(dictionary, "rotationEndVariance");
    _posVar = Vec2(number(dictionary, "sourcePositionVariancex"), number(dictionary, "sourcePositionVariancey"));
    _emitterMode = integer(dictionary, "emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;
    modeA.gravity = Vec2(number(dictionary, "gravityx"), number(dictionary, "gravityy"));
    modeA.speed = number(dictionary, "speed");
    modeA.speedVar = number(dictionary, "speedVariance");
    modeA.radialAccel = number(dictionary, "radialAcceleration");
    modeA.radialAccelVar = number(dictionary, "radialAccelVariance");
    modeA.tangentialAccel = number(dictionary, "tangentialAcceleration");
    modeA.tangentialAccelVar = number(dictionary, "tangentialAccelVariance");
    auto rotationIsDir = dictionary.find("rotationIsDir");
    modeA.rotationIsDir = rotationIsDir != dictionary.end() && rotationIsDir->second.asBool();
    modeB.startRadius = number(dictionary, "maxRadius");
    modeB.startRadiusVar = number(dictionary, "maxRadiusVariance");
    modeB.endRadius = number(dictionary, "minRadius");
    modeB.endRadiusVar = number(dictionary, "minRadiusVariance");
    modeB.rotatePerSecond = number(dictionary, "rotatePerSecond");
    modeB.rotatePerSecondVar = number(dictionary, "rotatePerSecondVariance");
    if (dictionary.count("emissionRate")) {
        _emissionRate = number(dictionary, "emissionRate");
    } else {
        _emissionRate = _life > 0 ? static_cast<float>(_totalParticles) / _life : 0.0f;
    }
    return true;
}

Texture2D* ParticleSystem::textureFromDictionary(const ValueMap& dictionary, const std::string& dirname) {
    const std::string source = _plistFile.empty() ? std::string("a dictionary") : _plistFile;
    auto nameEntry = dictionary.find("textureFileName");
    std::string name = nameEntry == dictionary.end() ? std::string() : nameEntry->second.asString();
    // Files made elsewhere name folders of their makers' machines: only the
    // bare name counts, and it is looked for beside the particle file.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    TextureCache* cache = Director::getInstance()->getTextureCache();
    const std::string path = dirname + name;
    if (!name.empty() && cache && FileUtils::getInstance()->isFileExist(path)) {
        if (Texture2D* texture = cache->addImage(path)) {
            return texture;
        }
    }
    auto data = dictionary.find("textureImageData");
    if (data == dictionary.end() || data->second.asString().empty()) {
        log("ParticleSystem: %s: the texture '%s' is not there and the file embeds none", source.c_str(),
            name.c_str());
        return nullptr;
    }
    std::string error;
    Texture2D* texture = embeddedTexture(data->second.asString(), name.empty() ? source + "#textureImageData" : path,
                                         error);
    if (!texture) {
        log("ParticleSystem: %s: textureImageData: %s", source.c_str(), error.c_str());
    }
    return texture;
}

// ---- ParticleSystem: emission and motion ----

void ParticleSystem::addParticles(int count) {
    if (_paused) {
        return;
    }
    const int room = _totalParticles - _particleCount;
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        initParticle(_particleCount++);
    }
}

Vec2 ParticleSystem::getCurrentPos() const {
    switch (_positionType) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE:
            return _position;
        default:
            return Vec2::ZERO;
    }
}

void ParticleSystem::initParticle(int index) {
    ParticleData& p = _particleData;
    const auto i = static_cast<size_t>(index);
    p.timeToLive[i] = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    const float life = p.timeToLive[i];
    p.posx[i] = _sourcePosition.x + _posVar.x * randomMinus1To1();
    p.posy[i] = _sourcePosition.y + _posVar.y * randomMinus1To1();

    const float startR = clamp01(_startColor.r + _startColorVar.r * randomMinus1To1());
    const float startG = clamp01(_startColor.g + _startColorVar.g * randomMinus1To1());
    const float startB = clamp01(_startColor.b + _startColorVar.b * randomMinus1To1());
    const float startA = clamp01(_startColor.a + _startColorVar.a * randomMinus1To1());
    const float endR = clamp01(_endColor.r + _endColorVar.r * randomMinus1To1());
    const float endG = clamp01(_endColor.g + _endColorVar.g * randomMinus1To1());
    const float endB = clamp01(_endColor.b + _endColorVar.b * randomMinus1To1());
    const float endA = clamp01(_endColor.a + _endColorVar.a * randomMinus1To1());
    // A particle born dead changes no more.
    const float perSecond = life > 0 ? 1.0f / life : 0.0f;
    p.colorR[i] = startR;
    p.colorG[i] = startG;
    p.colorB[i] = startB;
    p.colorA[i] = startA;
    p.deltaColorR[i] = (endR - startR) * perSecond;
    p.deltaColorG[i] = (endG - startG) * perSecond;
    p.deltaColorB[i] = (endB - startB) * perSecond;
    p.deltaColorA[i] = (endA - startA) * perSecond;

    const float startSize = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    p.size[i] = startSize;
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize[i] = 0;
    } else {
        const float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
        p.deltaSize[i] = (endSize - startSize) * perSecond;
    }
    const float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.rotation[i] = startSpin;
    p.deltaRotation[i] = (endSpin - startSpin) * perSecond;

    const Vec2 origin = getCurrentPos();
    p.startPosX[i] = origin.x;
    p.startPosY[i] = origin.y;

    const float angle = degreesToRadians(_angle + _angleVar * randomMinus1To1());
    if (_emitterMode == Mode::GRAVITY) {
        const float speed = modeA.speed + modeA.speedVar * randomMinus1To1();
        p.modeA.dirX[i] = std::cos(angle) * speed;
        p.modeA.dirY[i] = std::sin(angle) * speed;
        p.modeA.radialAccel[i] = modeA.radialAccel + modeA.radialAccelVar * randomMinus1To1();
        p.modeA.tangentialAccel[i] = modeA.tangentialAccel + modeA.tangentialAccelVar * randomMinus1To1();
        if (modeA.rotationIsDir) {
            p.rotation[i] = -std::atan2(p.modeA.dirY[i], p.modeA.dirX[i]) * 57.29577951f;
        }
    } else {
        const float startRadius = modeB.startRadius + modeB.startRadiusVar * randomMinus1To1();
        const float endRadius = modeB.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS
                                    ? startRadius
                                    : modeB.endRadius + modeB.endRadiusVar * randomMinus1To1();
        p.modeB.radius[i] = startRadius;
        p.modeB.deltaRadius[i] = (endRadius - startRadius) * perSecond;
        p.modeB.angle[i] = angle;
        p.modeB.degreesPerSecond[i] =
            degreesToRadians(modeB.rotatePerSecond + modeB.rotatePerSecondVar * randomMinus1To1());
        p.posx[i] = _sourcePosition.x + std::cos(angle) * startRadius;
        p.posy[i] = _sourcePosition.y + std::sin(angle) * startRadius;
    }
}

void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particleCount = 0;
    updateParticleQuads();
}

void ParticleSystem::update(float dt) {
    if (_isActive && _emissionRate > 0 && !_paused) {
        const float rate = 1.0f / _emissionRate;
        if (_particleCount < _totalParticles) {
            _emitCounter += dt;
            // A little slack, so that a rate and a step that divide evenly
            // emit on the step where the float sums reach it.
            const double due = std::floor(static_cast<double>(_emitCounter) / rate + 1e-4);
            const double room = _totalParticles - _particleCount;
            addParticles(static_cast<int>(std::min(room, due)));
            _emitCounter = std::max(0.0f, _emitCounter - rate * static_cast<float>(due));
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) {
            stopSystem();
        }
    }

    ParticleData& p = _particleData;
    for (int index = 0; index < _particleCount;) {
        const auto i = static_cast<size_t>(index);
        p.timeToLive[i] -= dt;
        if (p.timeToLive[i] <= 0) {
            // The last particle takes the dead one's place.
            const int last = --_particleCount;
            if (index != last) {
                p.copyParticle(index, last);
            }
            continue;
        }
        if (_emitterMode == Mode::GRAVITY) {
            Vec2 radial;
            const float x = p.posx[i] - _sourcePosition.x;
            const float y = p.posy[i] - _sourcePosition.y;
            const float length = std::sqrt(x * x + y * y);
            if (length > 0) {
                radial = Vec2(x / length, y / length);
            }
            const Vec2 tangential(-radial.y * p.modeA.tangentialAccel[i], radial.x * p.modeA.tangentialAccel[i]);
            radial = radial * p.modeA.radialAccel[i];
            const Vec2 accel = radial + tangential + modeA.gravity;
            p.modeA.dirX[i] += accel.x * dt;
            p.modeA.dirY[i] += accel.y * dt;
            p.posx[i] += p.modeA.dirX[i] * dt;
            p.posy[i] += p.modeA.dirY[i] * dt;
        } else {
            p.modeB.angle[i] += p.modeB.degreesPerSecond[i] * dt;
            p.modeB.radius[i] += p.modeB.deltaRadius[i] * dt;
            p.posx[i] = _sourcePosition.x + std::cos(p.modeB.angle[i]) * p.modeB.radius[i];
            p.posy[i] = _sourcePosition.y + std::sin(p.modeB.angle[i]) * p.modeB.radius[i];
        }
        p.colorR[i] += p.deltaColorR[i] * dt;
        p.colorG[i] += p.deltaColorG[i] * dt;
        p.colorB[i] += p.deltaColorB[i] * dt;
        p.colorA[i] += p.deltaColorA[i] * dt;
        p.size[i] = std::max(0.0f, p.size[i] + p.deltaSize[i] * dt);
        p.rotation[i] += p.deltaRotation[i] * dt;
        ++index;
    }

    updateParticleQuads();
    postStep();

    if (_particleCount == 0 && !_isActive && _isAutoRemoveOnFinish && _parent) {
        unscheduleUpdate();
        // The parent may hold the last reference: this object may go here.
        _parent->removeChild(this, true);
    }
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::setTotalParticles(int totalParticles) {
    if (!countInRange(totalParticles)) {
        log("ParticleSystem: a total of %d particles is refused (0 to %d); the total stays %d", totalParticles,
            ParticleData::kMaxCount, _totalParticles);
        return;
    }
    if (totalParticles > _allocatedParticles) {
        if (!_particleData.init(totalParticles)) {
            return;
        }
        _allocatedParticles = totalParticles;
        _particleCount = 0;
    }
    _totalParticles = totalParticles;
    _particleCount = std::min(_particleCount, _totalParticles);
}

// ---- ParticleSystem: properties ----

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        DUROZ_SAFE_RETAIN(texture);
        DUROZ_SAFE_RELEASE(_texture);
        _texture = texture;
    }
    updateBlendFunc();
}

void ParticleSystem::updateBlendFunc() {
    if (!_texture) {
        return;
    }
    const bool premultiplied = _texture->hasPremultipliedAlpha();
    _opacityModifyRGB = false;
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED || _blendFunc == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
        _opacityModifyRGB = premultiplied;
    }
}

bool ParticleSystem::isBlendAdditive() const {
    return _blendFunc.src == GL_SRC_ALPHA && _blendFunc.dst == GL_ONE;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = BlendFunc::ADDITIVE;
        return;
    }
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void ParticleSystem::setAtlasIndex(int index) {
    const ptrdiff_t capacity =
        _batchNode && _batchNode->getTextureAtlas() ? _batchNode->getTextureAtlas()->getTotalQuads() : -1;
    if (index < 0 || (capacity >= 0 && static_cast<ptrdiff_t>(index) + _totalParticles > capacity)) {
        log("ParticleSystem: atlas index %d is out of range", index);
        return;
    }
    _atlasIndex = index;
}

void ParticleSystem::setBatchNode(ParticleBatchNode* batchNode) { _batchNode = batchNode; }

bool ParticleSystem::inMode(Mode mode, const char* accessor) const {
    if (_emitterMode == mode) {
        return true;
    }
    if (!_modeWarned) {
        _modeWarned = true;
        log("ParticleSystem: %s belongs to the %s mode; the emitter is in the other one (reads 0)", accessor,
            mode == Mode::GRAVITY ? "gravity" : "radius");
    }
    return false;
}

#define DUROZ_MODE_FLOAT(MODE, STRUCT, FIELD, GETTER, SETTER)         \
    float ParticleSystem::GETTER() const {                          \
        return inMode(Mode::MODE, #GETTER) ? STRUCT.FIELD : 0.0f;    \
    }                                                               \
    void ParticleSystem::SETTER(float value) {                      \
        if (inMode(Mode::MODE, #SETTER)) {                          \
            STRUCT.FIELD = value;                                   \
        }                                                           \
    }

DUROZ_MODE_FLOAT(GRAVITY, modeA, speed, getSpeed, setSpeed)
DUROZ_MODE_FLOAT(GRAVITY, modeA, speedVar, getSpeedVar, setSpeedVar)
DUROZ_MODE_FLOAT(GRAVITY, modeA, tangentialAccel, getTangentialAccel, setTangentialAccel)
DUROZ_MODE_FLOAT(GRAVITY, modeA, tangentialAccelVar, getTangentialAccelVar, setTangentialAccelVar)
DUROZ_MODE_FLOAT(GRAVITY, modeA, radialAccel, getRadialAccel, setRadialAccel)
DUROZ_MODE_FLOAT(GRAVITY, modeA, radialAccelVar, getRadialAccelVar, setRadialAccelVar)
DUROZ_MODE_FLOAT(RADIUS, modeB, startRadius, getStartRadius, setStartRadius)
DUROZ_MODE_FLOAT(RADIUS, modeB, startRadiusVar, getStartRadiusVar, setStartRadiusVar)
DUROZ_MODE_FLOAT(RADIUS, modeB, endRadius, getEndRadius, setEndRadius)
DUROZ_MODE_FLOAT(RADIUS, modeB, endRadiusVar, getEndRadiusVar, setEndRadiusVar)
DUROZ_MODE_FLOAT(RADIUS, modeB, rotatePerSecond, getRotatePerSecond, setRotatePerSecond)
DUROZ_MODE_FLOAT(RADIUS, modeB, rotatePerSecondVar, getRotatePerSecondVar, setRotatePerSecondVar)

#undef DUROZ_MODE_FLOAT

const Vec2& ParticleSystem::getGravity() {
    static const Vec2 none;
    return inMode(Mode::GRAVITY, "getGravity") ? modeA.gravity : none;
}

void ParticleSystem::setGravity(const Vec2& gravity) {
    if (inMode(Mode::GRAVITY, "setGravity")) {
        modeA.gravity = gravity;
    }
}

bool ParticleSystem::getRotationIsDir() const {
    return inMode(Mode::GRAVITY, "getRotationIsDir") && modeA.rotationIsDir;
}

void ParticleSystem::setRotationIsDir(bool t) {
    if (inMode(Mode::GRAVITY, "setRotationIsDir")) {
        modeA.rotationIsDir = t;
    }
}

}  // namespace duroz2d

#pragma once
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace duroz2d {

class ParticleBatchNode;
class Texture2D;

// The values of every particle of a system, one array per value, indexed
// by particle. Not reference counted: its owner frees it.
class ParticleData {
public:
    // More particles than this are refused, before anything is allocated.
    static constexpr int kMaxCount = 1048576;

    ParticleData();
    ~ParticleData();
    ParticleData(const ParticleData&) = delete;
    ParticleData& operator=(const ParticleData&) = delete;

    // Room for count particles, every value 0; the old values go. A count
    // below 0 or above kMaxCount is refused (logged), keeping the old arrays.
    bool init(int count);
    // Frees the arrays; the count becomes 0.
    void release();
    unsigned int getMaxCount() const { return maxCount; }
    // Whether index names a particle of the arrays.
    bool isValidIndex(int index) const { return index >= 0 && static_cast<unsigned int>(index) < maxCount; }
    // The values of particle p2 over those of p1; an index outside the
    // arrays is logged and nothing is copied.
    void copyParticle(int p1, int p2);

    float* posx = nullptr;
    float* posy = nullptr;
    float* startPosX = nullptr;
    float* startPosY = nullptr;

    float* colorR = nullptr;
    float* colorG = nullptr;
    float* colorB = nullptr;
    float* colorA = nullptr;

    float* deltaColorR = nullptr;
    float* deltaColorG = nullptr;
    float* deltaColorB = nullptr;
    float* deltaColorA = nullptr;

    float* size = nullptr;
    float* deltaSize = nullptr;
    float* rotation = nullptr;
    float* deltaRotation = nullptr;
    float* timeToLive = nullptr;
    unsigned int* atlasIndex = nullptr;

    // Gravity mode.
    struct {
        float* dirX = nullptr;
        float* dirY = nullptr;
        float* radialAccel = nullptr;
        float* tangentialAccel = nullptr;
    } modeA;

    // Radius mode (angles in radians).
    struct {
        float* angle = nullptr;
        float* degreesPerSecond = nullptr;
        float* radius = nullptr;
        float* deltaRadius = nullptr;
    } modeB;

    unsigned int maxCount = 0;

private:
    void pointInto(unsigned int count);

    std::vector<float> _values;
    std::vector<unsigned int> _atlasIndices;
};

// An emitter of particles. It emits emissionRate particles a second for
// duration seconds (DURATION_INFINITY: for ever) while fewer than the total
// live; each particle lives its life, its size, spin and colour going from
// their start values to their end values, and moves by the emitter mode.
// Every variance adds a uniform random number in [-1, 1] times itself.
//
// Particle positions (ParticleData posx/posy) are relative to the point
// where the emitter stood when the particle was born (startPosX/Y): in
// world space for FREE, in the parent's space for RELATIVE, and at the
// emitter's own origin for GROUPED, where particles follow the emitter.
//
// This class keeps the particles; drawing them is its subclasses' work
// (updateParticleQuads after every step).
class ParticleSystem : public Node, public TextureProtocol, public PlayableProtocol {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    // A system of a particle file (an XML property list); null, with a
    // line naming the file and the reason, when it does not load.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    ParticleSystem();
    ~ParticleSystem() override;

    bool init() override;
    bool initWithFile(const std::string& plistFile);
    // The dictionary's keys, as a particle file holds them; the texture
    // file is looked up in dirname.
    bool initWithDictionary(ValueMap& dictionary);
    bool initWithDictionary(ValueMap& dictionary, const std::string& dirname);
    // Room for the count of particles, active and endless, every property
    // 0; a count outside [0, ParticleData::kMaxCount] is refused (logged).
    virtual bool initWithTotalParticles(int numberOfParticles);

    // Emits count particles now, as many as fit under the total.
    void addParticles(int count);
    // Emission ends; the live particles live out their lives.
    void stopSystem();
    // Every particle goes and emission starts again.
    void resetSystem();
    bool isFull() const { return _particleCount == _totalParticles; }

    // Emission only is held (the live particles move on) until resumed.
    virtual bool isPaused() const { return _paused; }
    virtual void pauseEmissions() { _paused = true; }
    virtual void resumeEmissions() { _paused = false; }

    void start() override { resumeEmissions(); }
    void stop() override { pauseEmissions(); }

    virtual void updateParticleQuads() {}
    virtual void postStep() {}
    virtual void updateWithNoTime() { update(0.0f); }
    void update(float dt) override;

    virtual bool isActive() const { return _isActive; }
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    virtual bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool autoRemove) { _isAutoRemoveOnFinish = autoRemove; }

    // Gravity mode; in radius mode they log once and read 0 (the setters
    // change nothing).
    const Vec2& getGravity();
    void setGravity(const Vec2& gravity);
    float getSpeed() const;
    void setSpeed(float speed);
    float getSpeedVar() const;
    void setSpeedVar(float speed);
    float getTangentialAccel() const;
    void setTangentialAccel(float t);
    float getTangentialAccelVar() const;
    void setTangentialAccelVar(float t);
    float getRadialAccel() const;
    void setRadialAccel(float t);
    float getRadialAccelVar() const;
    void setRadialAccelVar(float t);
    bool getRotationIsDir() const;
    void setRotationIsDir(bool t);
    // Radius mode; in gravity mode likewise.
    float getStartRadius() const;
    void setStartRadius(float startRadius);
    float getStartRadiusVar() const;
    void setStartRadiusVar(float startRadiusVar);
    float getEndRadius() const;
    void setEndRadius(float endRadius);
    float getEndRadiusVar() const;
    void setEndRadiusVar(float endRadiusVar);
    float getRotatePerSecond() const;
    void setRotatePerSecond(float degrees);
    float getRotatePerSecondVar() const;
    void setRotatePerSecondVar(float degrees);

    unsigned int getParticleCount() const { return static_cast<unsigned int>(_particleCount); }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& pos) { _sourcePosition = pos; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& pos) { _posVar = pos; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float startSize) { _startSize = startSize; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float endSize) { _endSize = endSize; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float pinVar) { _startSpinVar = pinVar; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float endSpin) { _endSpin = endSpin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float endSpinVar) { _endSpinVar = endSpinVar; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    virtual int getTotalParticles() const { return _totalParticles; }
    // Up to the particles allocated, or anew (the live ones go) beyond
    // them; a count outside [0, ParticleData::kMaxCount] is refused and the
    // old count kept.
    virtual void setTotalParticles(int totalParticles);
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }

    // The full path of the particle file; "" for a system made otherwise.
    const std::string& getResourceFile() const { return _plistFile; }

    // Where the system's particles sit in its batch node's atlas. Set by
    // the batch node; an index whose quads pass the atlas is refused (logged).
    int getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(int index);
    virtual ParticleBatchNode* getBatchNode() const { return _batchNode; }
    // Not retained: the batch node is the system's parent.
    virtual void setBatchNode(ParticleBatchNode* batchNode);

    // The per-particle values, for subclasses that draw them.
    ParticleData& getParticleData() { return _particleData; }
    const ParticleData& getParticleData() const { return _particleData; }
    // The point particles are born at now, in the space of the position
    // type (see the class comment).
    Vec2 getCurrentPos() const;

    Texture2D* getTexture() const override { return _texture; }
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void onEnter() override;
    void onExit() override;

    void setOpacityModifyRGB(bool opacityModifyRGB) override { _opacityModifyRGB = opacityModifyRGB; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

protected:
    void initParticle(int index);
    // Premultiplied textures blend as such; others by their alpha.
    void updateBlendFunc();
    // Whether the emitter is in the mode, logging once per system when not.
    bool inMode(Mode mode, const char* accessor) const;
    // Texture of the particle file's keys; null (logged) when none loads.
    Texture2D* textureFromDictionary(const ValueMap& dictionary, const std::string& dirname);

    ParticleData _particleData;
    int _particleCount = 0;
    int _allocatedParticles = 0;
    int _totalParticles = 0;
    bool _isActive = true;
    bool _paused = false;
    bool _isAutoRemoveOnFinish = false;
    float _elapsed = 0;
    float _emitCounter = 0;
    float _duration = 0;
    float _emissionRate = 0;
    float _life = 0;
    float _lifeVar = 0;
    float _angle = 0;
    float _angleVar = 0;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _startSize = 0;
    float _startSizeVar = 0;
    float _endSize = 0;
    float _endSizeVar = 0;
    Color4F _startColor;
    Color4F _startColorVar;
    Color4F _endColor;
    Color4F _endColorVar;
    float _startSpin = 0;
    float _startSpinVar = 0;
    float _endSpin = 0;
    float _endSpinVar = 0;
    Mode _emitterMode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;

    struct {
        Vec2 gravity;
        float speed = 0;
        float speedVar = 0;
        float tangentialAccel = 0;
        float tangentialAccelVar = 0;
        float radialAccel = 0;
        float radialAccelVar = 0;
        bool rotationIsDir = false;
    } modeA;

    struct {
        float startRadius = 0;
        float startRadiusVar = 0;
        float endRadius = 0;
        float endRadiusVar = 0;
        float rotatePerSecond = 0;
        float rotatePerSecondVar = 0;
    } modeB;

    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    ParticleBatchNode* _batchNode = nullptr;
    int _atlasIndex = 0;
    std::string _plistFile;
    mutable bool _modeWarned = false;
};
DUROZ_REF_AT_OFFSET_ZERO(ParticleSystem);

}  // namespace duroz2d

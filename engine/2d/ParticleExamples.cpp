#include "engine/2d/ParticleExamples.h"

#include "engine/2d/ParticleTextures.h"
#include "engine/2d/Director.h"

namespace duroz2d {

namespace {

// What every preset shares: its texture, an endless gravity-mode emission
// that starts at once, and the window it is placed in.
struct Preset {
    float duration = ParticleSystem::DURATION_INFINITY;
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float angle = 90, angleVar = 0;
    // Where in the window, as fractions of its size, plus points.
    Vec2 place{0.5f, 0.5f};
    Vec2 placeOffset;
    Vec2 posVar;
    float life = 1, lifeVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE;
    // 0: the total over the life.
    float emissionRate = 0;
    Color4F startColor, startColorVar, endColor, endColorVar;
    bool additive = false;
};

}  // namespace

// Sets the preset's properties on a system already sized.
static void apply(ParticleSystemQuad* system, const Preset& preset) {
    system->setDuration(preset.duration);
    system->setEmitterMode(ParticleSystem::Mode::GRAVITY);
    system->setGravity(preset.gravity);
    system->setSpeed(preset.speed);
    system->setSpeedVar(preset.speedVar);
    system->setRadialAccel(preset.radialAccel);
    system->setRadialAccelVar(preset.radialAccelVar);
    system->setTangentialAccel(preset.tangentialAccel);
    system->setTangentialAccelVar(preset.tangentialAccelVar);
    system->setAngle(preset.angle);
    system->setAngleVar(preset.angleVar);
    const Size window = Director::getInstance()->getWinSize();
    system->setPosition(window.width * preset.place.x + preset.placeOffset.x,
                        window.height * preset.place.y + preset.placeOffset.y);
    system->setPosVar(Vec2(preset.posVar.x < 0 ? window.width / 2 : preset.posVar.x, preset.posVar.y));
    system->setLife(preset.life);
    system->setLifeVar(preset.lifeVar);
    system->setStartSize(preset.startSize);
    system->setStartSizeVar(preset.startSizeVar);
    system->setEndSize(preset.endSize);
    const float total = static_cast<float>(system->getTotalParticles());
    float rate = preset.emissionRate;
    if (rate <= 0) {
        const float span = preset.duration > 0 ? preset.duration : preset.life;
        rate = span > 0 ? total / span : total;
    }
    system->setEmissionRate(rate);
    system->setStartColor(preset.startColor);
    system->setStartColorVar(preset.startColorVar);
    system->setEndColor(preset.endColor);
    system->setEndColorVar(preset.endColorVar);
    system->setTexture(softRoundParticleTexture());
    system->setBlendAdditive(preset.additive);
}

#define DUROZ_PARTICLE_PRESET_BODY(NAME, COUNT)                                                           \
    NAME* NAME::create() { return initAndAutorelease(new NAME()); }                                       \
    NAME* NAME::createWithTotalParticles(int numberOfParticles) {                                         \
        return initAndAutorelease(new NAME(),                                                             \
                                  [&](NAME* p) { return p->initWithTotalParticles(numberOfParticles); }); \
    }                                                                                                     \
    bool NAME::init() { return initWithTotalParticles(COUNT); }                                           \
    bool NAME::initWithTotalParticles(int numberOfParticles) {                                            \
        if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) {                             \
            return false;                                                                                 \
        }                                                                                                 \
        apply(this, preset##NAME());                                                                      \
        /* The first step emits: a whole interval is already due. */                                      \
        _emitCounter = _emissionRate > 0 ? 1.0f / _emissionRate : 0.0f;                                   \
        return true;                                                                                      \
    }

namespace {

Preset presetParticleFire() {
    Preset p;
    p.speed = 60, p.speedVar = 20, p.angleVar = 10;
    p.place = Vec2(0.5f, 0), p.placeOffset = Vec2(0, 60), p.posVar = Vec2(40, 20);
    p.life = 3, p.lifeVar = 0.25f;
    p.startSize = 54, p.startSizeVar = 10;
    p.startColor = Color4F(0.76f, 0.25f, 0.12f, 1), p.endColor = Color4F(0, 0, 0, 1);
    p.additive = true;
    return p;
}

Preset presetParticleFireworks() {
    Preset p;
    p.gravity = Vec2(0, -90), p.speed = 180, p.speedVar = 50, p.angleVar = 20;
    p.life = 3.5f, p.lifeVar = 1;
    p.startSize = 8, p.startSizeVar = 2;
    p.startColor = Color4F(0.5f, 0.5f, 0.5f, 1), p.startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.1f);
    p.endColor = Color4F(0.1f, 0.1f, 0.1f, 0.2f), p.endColorVar = Color4F(0.1f, 0.1f, 0.1f, 0.2f);
    return p;
}

Preset presetParticleSun() {
    Preset p;
    p.speed = 20, p.speedVar = 5, p.angleVar = 360;
    p.life = 1, p.lifeVar = 0.5f;
    p.startSize = 30, p.startSizeVar = 10;
    p.startColor = Color4F(0.76f, 0.25f, 0.12f, 1), p.endColor = Color4F(0, 0, 0, 1);
    p.additive = true;
    return p;
}

Preset presetParticleGalaxy() {
    Preset p;
    p.speed = 60, p.speedVar = 10, p.radialAccel = -80, p.tangentialAccel = 80, p.angleVar = 360;
    p.life = 4, p.lifeVar = 1;
    p.startSize = 37, p.startSizeVar = 10;
    p.startColor = Color4F(0.12f, 0.25f, 0.76f, 1), p.endColor = Color4F(0, 0, 0, 1);
    p.additive = true;
    return p;
}

Preset presetParticleFlower() {
    Preset p;
    p.speed = 80, p.speedVar = 10, p.radialAccel = -60, p.tangentialAccel = 15, p.angleVar = 360;
    p.life = 4, p.lifeVar = 1;
    p.startSize = 30, p.startSizeVar = 10;
    p.startColor = Color4F(0.5f, 0.5f, 0.5f, 1), p.startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0.5f);
    p.endColor = Color4F(0, 0, 0, 1);
    p.additive = true;
    return p;
}

Preset presetParticleMeteor() {
    Preset p;
    p.gravity = Vec2(-200, 200), p.speed = 15, p.speedVar = 5, p.angleVar = 360;
    p.life = 2, p.lifeVar = 1;
    p.startSize = 60, p.startSizeVar = 10;
    p.startColor = Color4F(0.2f, 0.4f, 0.7f, 1), p.startColorVar = Color4F(0, 0, 0.2f, 0.1f);
    p.endColor = Color4F(0, 0, 0, 1);
    p.additive = true;
    return p;
}

Preset presetParticleSpiral() {
    Preset p;
    p.speed = 150, p.radialAccel = -380, p.tangentialAccel = 45;
    p.life = 12;
    p.startSize = 20;
    p.startColor = Color4F(0.5f, 0.5f, 0.5f, 1), p.startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
    p.endColor = Color4F(0.5f, 0.5f, 0.5f, 1), p.endColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
    return p;
}

Preset presetParticleExplosion() {
    Preset p;
    p.duration = 0.1f, p.speed = 70, p.speedVar = 40, p.angleVar = 360;
    p.life = 5, p.lifeVar = 2;
    p.startSize = 15, p.startSizeVar = 10;
    p.startColor = Color4F(0.7f, 0.1f, 0.2f, 1), p.startColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
    p.endColor = Color4F(0.5f, 0.5f, 0.5f, 0), p.endColorVar = Color4F(0.5f, 0.5f, 0.5f, 0);
    return p;
}

Preset presetParticleSmoke() {
    Preset p;
    p.speed = 25, p.speedVar = 10, p.angleVar = 5;
    p.place = Vec2(0.5f, 0), p.posVar = Vec2(20, 0);
    p.life = 4, p.lifeVar = 1;
    p.startSize = 60, p.startSizeVar = 10;
    p.startColor = Color4F(0.8f, 0.8f, 0.8f, 1), p.startColorVar = Color4F(0.02f, 0.02f, 0.02f, 0);
    p.endColor = Color4F(0, 0, 0, 1);
    return p;
}

Preset presetParticleSnow() {
    Preset p;
    p.gravity = Vec2(0, -1), p.speed = 5, p.speedVar = 1, p.radialAccelVar = 1, p.tangentialAccelVar = 1;
    p.angle = -90, p.angleVar = 5;
    // Across the whole top of the window.
    p.place = Vec2(0.5f, 1), p.placeOffset = Vec2(0, 10), p.posVar = Vec2(-1, 0);
    p.life = 45, p.lifeVar = 15;
    p.startSize = 10, p.startSizeVar = 5;
    p.emissionRate = 10;
    p.startColor = Color4F(1, 1, 1, 1), p.startColorVar = Color4F(0, 0, 0, 0.2f);
    p.endColor = Color4F(1, 1, 1, 0);
    return p;
}

Preset presetParticleRain() {
    Preset p;
    p.gravity = Vec2(10, -10), p.speed = 130, p.speedVar = 30, p.radialAccelVar = 1, p.tangentialAccelVar = 1;
    p.angle = -90, p.angleVar = 5;
    p.place = Vec2(0.5f, 1), p.posVar = Vec2(-1, 0);
    p.life = 4.5f;
    p.startSize = 4, p.startSizeVar = 2;
    p.emissionRate = 20;
    p.startColor = Color4F(0.7f, 0.8f, 1, 1), p.endColor = Color4F(0.7f, 0.8f, 1, 0.5f);
    return p;
}

}  // namespace

DUROZ_PARTICLE_PRESET_BODY(ParticleFire, 250)
DUROZ_PARTICLE_PRESET_BODY(ParticleFireworks, 1500)
DUROZ_PARTICLE_PRESET_BODY(ParticleSun, 350)
DUROZ_PARTICLE_PRESET_BODY(ParticleGalaxy, 200)
DUROZ_PARTICLE_PRESET_BODY(ParticleFlower, 250)
DUROZ_PARTICLE_PRESET_BODY(ParticleMeteor, 150)
DUROZ_PARTICLE_PRESET_BODY(ParticleSpiral, 500)
DUROZ_PARTICLE_PRESET_BODY(ParticleExplosion, 700)
DUROZ_PARTICLE_PRESET_BODY(ParticleSmoke, 200)
DUROZ_PARTICLE_PRESET_BODY(ParticleSnow, 700)
DUROZ_PARTICLE_PRESET_BODY(ParticleRain, 1000)

#undef DUROZ_PARTICLE_PRESET_BODY

}  // namespace duroz2d

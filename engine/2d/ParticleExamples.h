#pragma once
#include "engine/2d/ParticleSystemQuad.h"

namespace duroz2d {

// The preset effects: quad systems of a soft round texture made in code,
// each with its own counts, colours and motion, placed in the window where
// such an effect belongs, and emitting from their first frame.
#define DUROZ_PARTICLE_PRESET(NAME)                                   \
    class NAME : public ParticleSystemQuad {                          \
    public:                                                           \
        static NAME* create();                                        \
        static NAME* createWithTotalParticles(int numberOfParticles); \
        NAME() = default;                                             \
        bool init() override;                                         \
        bool initWithTotalParticles(int numberOfParticles) override;  \
    };                                                                \
    DUROZ_REF_AT_OFFSET_ZERO(NAME)

DUROZ_PARTICLE_PRESET(ParticleFire);
DUROZ_PARTICLE_PRESET(ParticleFireworks);
DUROZ_PARTICLE_PRESET(ParticleSun);
DUROZ_PARTICLE_PRESET(ParticleGalaxy);
DUROZ_PARTICLE_PRESET(ParticleFlower);
DUROZ_PARTICLE_PRESET(ParticleMeteor);
DUROZ_PARTICLE_PRESET(ParticleSpiral);
DUROZ_PARTICLE_PRESET(ParticleExplosion);
DUROZ_PARTICLE_PRESET(ParticleSmoke);
DUROZ_PARTICLE_PRESET(ParticleSnow);
DUROZ_PARTICLE_PRESET(ParticleRain);

#undef DUROZ_PARTICLE_PRESET

}  // namespace duroz2d

// Particle files: a plist dictionary becomes a particle system (its
// texture from the file's embedded image or a file beside it), which then
// runs a few steps and never holds more particles than its total.
#include <cstdint>
#include <string>

#include "engine/2d/ParticleSystemQuad.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::quietEngineLog();
        FileUtils::getInstance()->setSearchPaths({fuzz::scratchDirectory()});
        return true;
    }();
    (void)ready;
    ValueMap dictionary;
    std::string error;
    if (!plist::read(reinterpret_cast<const char*>(data), size, FileUtils::kMaxPlistDepth, dictionary, error)) {
        return 0;
    }
    if (ParticleSystemQuad* system = ParticleSystemQuad::create(dictionary)) {
        for (int step = 0; step < 8; ++step) {
            system->update(0.125f);
            if (system->getParticleCount() > static_cast<unsigned int>(system->getTotalParticles())) {
                fuzz::fail("%u particles in a system of %d", system->getParticleCount(), system->getTotalParticles());
            }
        }
    }
    fuzz::drainAutoreleasePool();
    return 0;
}

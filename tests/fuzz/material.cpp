// Material text: whatever reads into a material copies into one of the
// same techniques and passes, and binding its passes without a GL context
// touches nothing it does not own.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/renderer/Properties.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Properties> properties(Properties::createFromText(text, "fuzz.material"));
    if (properties) {
        if (Material* material = Material::createWithProperties(properties.get())) {
            Material* copy = material->clone();
            if (copy->getTechniqueCount() != material->getTechniqueCount() || copy->getName() != material->getName()) {
                fuzz::fail("a copy of a material has other techniques");
            }
            for (ssize_t i = 0; i < material->getTechniqueCount(); ++i) {
                Technique* technique = material->getTechniqueByIndex(i);
                Technique* copied = copy->getTechniqueByIndex(i);
                if (!copied || copied->getName() != technique->getName() ||
                    copied->getPassCount() != technique->getPassCount()) {
                    fuzz::fail("a copied technique differs from its original");
                }
                for (Pass* pass : technique->getPasses()) {
                    pass->bind(Mat4::IDENTITY);
                    pass->unbind();
                }
            }
        }
    }
    fuzz::drainAutoreleasePool();
    return 0;
}

// What a model import's child process sends back, read under the small
// limits: any bytes either fail to read or give a model that holds to the
// checks of ModelChecks.h.
#include <cstdint>
#include <string>

#include "engine/3d/ModelImport.h"
#include "tests/fuzz/ModelChecks.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    const ModelLimits limits = fuzz::smallModelLimits();
    ModelImportResult result;
    if (decodeModelImport(std::string(reinterpret_cast<const char*>(data), size), limits, &result) && result.ok) {
        fuzz::checkModel(result.model, limits);
    }
    return 0;
}

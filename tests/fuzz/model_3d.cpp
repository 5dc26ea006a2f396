// glTF (.gltf and .glb), Collada and FBX models through the model reader,
// under small limits: whatever reads holds to the checks of ModelChecks.h,
// and a refused model gives a reason. The input's first byte picks the
// format; the rest is the file, up to a line "--b.bin--", after which come
// the bytes of "b.bin" beside it, which a glTF may name as its buffer.
#include <cstdint>
#include <string>

#include "tests/fuzz/ModelChecks.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    static const char* const kNames[] = {"m.gltf", "m.glb", "m.dae", "m.fbx"};
    const char* name = kNames[data[0] % 4];
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string buffer;
    const std::string marker = "--b.bin--\n";
    const size_t split = text.find(marker);
    if (split != std::string::npos) {
        buffer = text.substr(split + marker.size());
        text.resize(split);
    }
    const std::string& folder = fuzz::scratchDirectory();
    fuzz::emptyDirectory(folder);
    fuzz::writeFile(folder + "b.bin", reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size());
    const std::string path = fuzz::writeFile(folder + name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    fuzz::readAndCheckModel(path);
    return 0;
}

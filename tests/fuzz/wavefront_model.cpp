// Wavefront models through the model reader, under small limits: whatever
// reads holds to the checks of ModelChecks.h, and a refused model gives a
// reason. The first line of the input, when it begins "mtl ", is the text
// of the .mtl file the model may name as "m.mtl", with ';' for its line
// breaks.
#include <cstdint>
#include <string>

#include "tests/fuzz/ModelChecks.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string& folder = fuzz::scratchDirectory();
    std::string material;
    if (text.compare(0, 4, "mtl ") == 0) {
        const size_t end = text.find('\n');
        material = text.substr(4, end == std::string::npos ? std::string::npos : end - 4);
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
        for (char& c : material) {
            c = c == ';' ? '\n' : c;
        }
    }
    fuzz::writeFile(folder + "m.mtl", reinterpret_cast<const uint8_t*>(material.data()), material.size());
    const std::string path = fuzz::writeFile(folder + "m.obj", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    fuzz::readAndCheckModel(path);
    return 0;
}

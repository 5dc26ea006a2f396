// A project's "config.json": read over the defaults, then every setting
// asked for; what the reader promises of the values holds for any file.
#include <cmath>
#include <cstdint>
#include <string>

#include "simulator/ConfigJsonReader.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "config.json");
    fuzz::writeFile(path, data, size);
    ConfigJsonReader reader;
    reader.loadConfigJson(path);
    const Size view = reader.getInitViewSize();
    if (!(view.width >= view.height) && !std::isnan(view.width) && !std::isnan(view.height)) {
        fuzz::fail("the initial view %gx%g is narrower than it is high", static_cast<double>(view.width),
                   static_cast<double>(view.height));
    }
    if (reader.getConsolePort() <= 0 || reader.getUploadPort() <= 0 || reader.getDebugPort() <= 0) {
        fuzz::fail("a port that is not positive: %d %d %d", reader.getConsolePort(), reader.getUploadPort(),
                   reader.getDebugPort());
    }
    for (int i = 0; i < reader.getScreenSizeCount(); ++i) {
        (void)reader.getScreenSize(i).title.size();
    }
    (void)reader.getScreenSize(-1);
    (void)reader.getScreenSize(reader.getScreenSizeCount());
    (void)reader.getName().size();
    (void)reader.getEntryFile().size();
    (void)reader.getBindAddress().size();
    (void)reader.getScriptCipher();
    return 0;
}

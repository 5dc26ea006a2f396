// The simulator's command line: the bytes are split as a line, applied,
// written back out (as one line and as an argument vector) and applied to
// a fresh configuration, which must hold the same settings, as a
// restarted simulator must.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "simulator/ProjectConfig.h"
#include "tests/fuzz/FuzzSupport.h"

using Args = std::vector<std::string>;
namespace fuzz = duroz2d::fuzz;

namespace {

const char* const kProgram = "/opt/duroz/bin/simulator";

ProjectConfig applied(const Args& items) {
    Args args{kProgram};
    args.insert(args.end(), items.begin(), items.end());
    ProjectConfig config;
    config.applyCommandLineArgs(args);
    return config;
}

std::string joined(const Args& items) {
    std::string text;
    for (const std::string& item : items) {
        text += "[" + item + "]";
    }
    return text;
}

bool positioned(const ProjectConfig& config) {
    return config.getWindowOffset().x != 0 && config.getWindowOffset().y != 0;
}

void expectSame(const ProjectConfig& a, const ProjectConfig& b, const char* how, const std::string& written) {
    const char* differs = nullptr;
    if (a.getProjectDir() != b.getProjectDir()) {
        differs = "project directory";
    } else if (a.getExpandedScriptFile() != b.getExpandedScriptFile()) {
        differs = "script file";
    } else if (a.getExpandedWritablePath() != b.getExpandedWritablePath()) {
        differs = "writable path";
    } else if (!(a.getFrameSize() == b.getFrameSize())) {
        differs = "frame size";
    } else if (a.getFrameScale() < 1.0f ? std::fabs(a.getFrameScale() - b.getFrameScale()) > 0.051f * a.getFrameScale()
                                        : b.getFrameScale() != 1.0f) {
        // A scale is written below one only, to two significant digits;
        // one or more is left to the restarted simulator's default, one.
        differs = "frame scale";
    } else if (a.isDebugLogWritten() != b.isDebugLogWritten() ||
               (a.isDebugLogWritten() && a.resolveDebugLogPath() != b.resolveDebugLogPath())) {
        differs = "debug log";
    } else if (a.isConsoleShown() != b.isConsoleShown()) {
        differs = "console";
    } else if (positioned(a) != positioned(b) || (positioned(a) && !(a.getWindowOffset() == b.getWindowOffset()))) {
        // With a zero coordinate a position counts as not set, however
        // the other one reads.
        differs = "window position";
    } else if (a.getDebuggerType() != b.getDebuggerType()) {
        differs = "debugger";
    } else if (a.getBindAddress() != b.getBindAddress()) {
        differs = "listen address";
    } else if (a.getSearchPaths() != b.getSearchPaths()) {
        differs = "search paths";
    } else if (a.getFirstSearchPaths() != b.getFirstSearchPaths()) {
        differs = "first search paths";
    }
    if (differs) {
        fuzz::fail("the %s reads back otherwise when written %s: %s", differs, how, written.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    const std::string line(reinterpret_cast<const char*>(data), size);
    const ProjectConfig original = applied(ProjectConfig::splitCommandLine(line));

    const std::string written = original.buildCommandLine(ProjectConfig::kOptionAll);
    expectSame(original, applied(ProjectConfig::splitCommandLine(written)), "as a line", written);

    const Args vector = original.buildCommandLineArgs(ProjectConfig::kOptionAll);
    expectSame(original, applied(vector), "as arguments", joined(vector));
    return 0;
}

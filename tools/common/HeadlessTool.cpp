#include "tools/common/HeadlessTool.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

namespace duroz2d {
namespace tools {

namespace {
std::atomic<bool> g_scriptFailed{false};

bool parseFrames(const char* text, long* frames) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > 1000000) {
        return false;
    }
    *frames = value;
    return true;
}
}  // namespace

bool parseHeadlessArguments(int argc, char** argv, long defaultFrames, const char* targetName,
                            HeadlessArguments* out) {
    out->frames = defaultFrames;
    out->target = nullptr;
    bool ok = true;
    for (int i = 1; ok && i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--frames" && i + 1 < argc) {
            ok = parseFrames(argv[++i], &out->frames);
        } else if (!out->target && argument.compare(0, 2, "--") != 0) {
            out->target = argv[i];
        } else {
            ok = false;
        }
    }
    if (!ok || !out->target) {
        std::fprintf(stderr, "usage: %s [--frames N] %s\n", argv[0], targetName);
        return false;
    }
    return true;
}

void logToStandardOutput() {
    setLogSink([](const std::string& line) {
        if (line.compare(0, 11, "[LUA ERROR]") == 0) {
            g_scriptFailed = true;
        }
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

bool scriptErrorLogged() { return g_scriptFailed; }

}  // namespace tools
}  // namespace duroz2d

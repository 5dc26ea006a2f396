#pragma once
#include <string>

namespace duroz2d {
namespace tools {

// The command line of the headless tools: "[--frames N] TARGET".
struct HeadlessArguments {
    long frames = 0;
    const char* target = nullptr;
};

// Reads argv into `out` (frames start at `defaultFrames`); false, after the
// usage line on standard error naming `targetName`, for a wrong command line.
bool parseHeadlessArguments(int argc, char** argv, long defaultFrames, const char* targetName,
                            HeadlessArguments* out);

// Sends every engine log line to standard output and remembers whether a
// script error ("[LUA ERROR] ...") was among them.
void logToStandardOutput();
bool scriptErrorLogged();

}  // namespace tools
}  // namespace duroz2d

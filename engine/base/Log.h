#pragma once
#include <functional>
#include <string>

namespace duroz2d {

// printf-style engine log: one line to standard output (a newline is added),
// or to the installed sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go; an empty function restores standard output.
// Returns the previous sink.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

// Offers an assertion text to the installed script engine; true when the
// script engine took it over.
bool cc_assert_script_compatible(const char* message);

// The engine's assertion: the script engine sees the text first, then
// "Assert failed: %s" is logged. Never throws from engine code itself.
void assertFailed(const char* message);

}  // namespace duroz2d

#define DUROZ_ASSERT(cond, msg)                    \
    do {                                           \
        if (!(cond)) {                             \
            ::duroz2d::assertFailed(msg);          \
        }                                          \
    } while (0)

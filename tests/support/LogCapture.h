#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace duroz2d {
namespace test {

// Collects engine log lines while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some line contains the text.
    bool contains(const std::string& text) const;
    size_t count(const std::string& text) const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    LogSink _previous;
};

}  // namespace test
}  // namespace duroz2d

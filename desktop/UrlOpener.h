#pragma once
#include <string>

namespace desktop {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Hands the URL (http, https, mailto, file) to the desktop's own
    // application for it; true when the desktop took it.
    virtual bool open(const std::string& url) = 0;
};

}  // namespace desktop

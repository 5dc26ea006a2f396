#pragma once
#include <string>
#include <vector>

namespace desktop {

class UiLanguage {
public:
    virtual ~UiLanguage() = default;

    // The user's interface languages as language tags ("en-US", "zh-Hans"),
    // most preferred first; empty when the desktop names none.
    virtual std::vector<std::string> preferredLanguages() const = 0;
};

}  // namespace desktop

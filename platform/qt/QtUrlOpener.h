#pragma once
#include "platform/UrlOpener.h"

namespace platform {
namespace qt {

class QtUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

}  // namespace qt
}  // namespace platform

#pragma once
#include "desktop/UrlOpener.h"

namespace desktop {
namespace qt {

class QtUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

}  // namespace qt
}  // namespace desktop

#include "engine/platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include "engine/base/LeakChecking.h"

namespace duroz2d {

bool loadFontConfiguration() {
    static const bool loaded = [] {
#if DUROZ_LEAK_CHECKED
        // fontconfig 2.14 loses one pattern of its own configuration while
        // it parses the configuration files (288 bytes, once a process).
        // Leak checking passes over this one load; every pattern and font
        // set asked of fontconfig afterwards stays checked.
        __lsan::ScopedDisabler configurationLoad;
#endif
        return FcInit() == FcTrue;
    }();
    return loaded;
}

}  // namespace duroz2d

#pragma once

// DUROZ_LEAK_CHECKED is 1 in builds whose leaks LeakSanitizer checks (the
// AddressSanitizer builds, with gcc or clang), which then have its
// interface at hand. (The desktop layer, which may not include the engine,
// has the same test in desktop/LeakChecking.h.)
#if defined(__SANITIZE_ADDRESS__)
#define DUROZ_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUROZ_LEAK_CHECKED 1
#endif
#endif
#if DUROZ_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

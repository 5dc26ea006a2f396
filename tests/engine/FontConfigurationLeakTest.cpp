#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdint>

#include "engine/platform/FontConfiguration.h"
#include "engine/base/LeakChecking.h"

namespace {

#if DUROZ_LEAK_CHECKED
// A pointer kept where the leak checker cannot recognise it.
constexpr uintptr_t kHidden = 0xA5A5A5A5A5A5A5A5u;

__attribute__((noinline)) uintptr_t patternNothingHolds() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("serif:bold:size=12"));
    return reinterpret_cast<uintptr_t>(pattern) ^ kHidden;
}
#endif

// Leak checking passes over the one load of fontconfig's configuration,
// and over nothing else that fontconfig allocates: a pattern of the
// engine's that nothing holds is reported.
TEST(FontConfigurationLeaks, OnlyTheConfigurationLoadPassesUnchecked) {
#if DUROZ_LEAK_CHECKED
    ASSERT_TRUE(duroz2d::loadFontConfiguration());
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "what the configuration's load loses";
    const uintptr_t lost = patternNothingHolds();
    ASSERT_NE(lost, kHidden);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 1) << "a lost pattern is a leak";
    FcPatternDestroy(reinterpret_cast<FcPattern*>(lost ^ kHidden));
#else
    GTEST_SKIP() << "a build without leak checking";
#endif
}

}  // namespace

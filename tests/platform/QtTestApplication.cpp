#include "tests/platform/QtTestApplication.h"

#include "platform/qt/QtDesktop.h"

namespace platform {
namespace test {

qt::QtDesktop& qtDesktop() {
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt does not like a second application.
    static auto* desktop = new qt::QtDesktop(argc, argv);
    return *desktop;
}

}  // namespace test
}  // namespace platform

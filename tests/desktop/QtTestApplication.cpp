#include "tests/desktop/QtTestApplication.h"

#include "desktop/qt/QtDesktop.h"

namespace desktop {
namespace test {

qt::QtDesktop& qtDesktop() {
    static int argc = 1;
    static char name[] = "test_desktop";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt does not like a second application.
    static auto* desktop = new qt::QtDesktop(argc, argv);
    return *desktop;
}

}  // namespace test
}  // namespace desktop

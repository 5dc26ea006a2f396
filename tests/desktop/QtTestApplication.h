#pragma once
#include <gtest/gtest.h>

namespace desktop {
namespace qt {
class QtDesktop;
}

namespace test {

// The one real desktop of the test executable, made on first use, with the
// QApplication that every test of the Qt backend needs. Needs a display.
qt::QtDesktop& qtDesktop();

// Base of the fixtures that hold widgets or timers as members: the
// application has to exist before they are constructed.
class QtTest : public ::testing::Test {
protected:
    QtTest() : desktop(qtDesktop()) {}

    qt::QtDesktop& desktop;
};

}  // namespace test
}  // namespace desktop

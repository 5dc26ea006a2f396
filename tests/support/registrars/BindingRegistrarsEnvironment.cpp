// Linked into every test program whose tests set up a Lua stack or launch
// the game: the bindings' registrar lists are installed before the first
// test, as the programs of the project install them in main().
#include <gtest/gtest.h>

#include "bindings/ModuleRegistrars.h"

namespace {

class BindingRegistrarsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { duroz2d::installBindingRegistrars(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new BindingRegistrarsEnvironment);

}  // namespace

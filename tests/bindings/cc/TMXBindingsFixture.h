#pragma once
#include <string>
#include <vector>

#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {

// The "cc" bindings with a map file "map.tmx" of 3 x 2 cells of 8 x 8 in a
// folder that is a resource root, its path in the global `mapFile`: a
// layer "ground" of GIDs 1, 0, 2 / 3, 4 | horizontal flip, 0 from a tileset
// of four tiles, an object group "things" with one object "door", map and
// tile properties.
class TMXBindingsFixture : public CcBindingsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir dir;
    std::vector<std::string> searchPaths;
};

}  // namespace test
}  // namespace duroz2d

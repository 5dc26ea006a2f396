#pragma once
#include <string>

#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace test {

// Module "cc" with the 3D classes opened as at launch, and in the only
// search path: "cube.obj" (a unit cube, one object, normals and texture
// coordinates, its material's diffuse map "skin.png"), "flat.obj" (two
// groups, positions only), "peak.png" (a 3 x 3 grey height map with a white
// middle) and "dot.png" (a 2 x 2 red image).
class ThreeDBindingsFixture : public CcBindingsFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Scheduler frames until `condition` (a Lua expression) is true, at
    // most for two seconds; whether it became true.
    bool pumpUntil(const std::string& condition);

    ScratchDirectory scratch;
};

// A cube of side 1 centred on the origin: six quads with normals facing out.
std::string unitCubeObj(const std::string& materialFile);

}  // namespace test
}  // namespace duroz2d

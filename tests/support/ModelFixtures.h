#pragma once
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace duroz2d {
namespace test {

// A skinned strip and its skeleton, written as glTF 2.0. The bones form a
// chain up +y: the first at the origin, each next one `boneLength` above
// its parent. The strip is `width` wide in x (z = 0, facing +z), with a
// pair of vertices at every bone's height and one at the top: the pair at
// bone i follows bone i alone, the top pair the last bone. One animation of
// two key frames, at 0 and at `duration` seconds: the first the rest pose,
// the second each bone's `endTranslation` and its turn of `endTurnZ`
// radians about z (a bone that lists none keeps its rest pose). With no
// bone listed the model has no animation.
struct SkinnedModelSpec {
    std::vector<std::string> boneNames{"hip", "spine"};
    float boneLength = 1.0f;
    float width = 1.0f;
    std::string animationName = "move";
    float duration = 1.0f;
    std::vector<Vec3> endTranslation;
    std::vector<float> endTurnZ;
    bool animated = true;
    // Several animations by name: each a copy of the one above.
    std::vector<std::string> moreAnimations;
    // The strip's colour (its material's base colour).
    float red = 1.0f, green = 1.0f, blue = 1.0f;
};

// The binary buffer and the JSON of the model; `bufferUri` is what the
// JSON names for the buffer (a data: URI embeds it; empty leaves the uri
// out, for a .glb's own chunk).
struct GltfParts {
    std::string json;
    std::string buffer;
};
GltfParts skinnedGltfParts(const SkinnedModelSpec& spec, const std::string& bufferUri);

// The model as one .gltf text with its buffer embedded as base64.
std::string skinnedGltf(const SkinnedModelSpec& spec = SkinnedModelSpec());
// The model as a .glb: the JSON chunk and the buffer in one file.
std::string skinnedGlb(const SkinnedModelSpec& spec = SkinnedModelSpec());

// A white triangle (0,0,0), (1,0,0), (0,1,0) facing +z as Collada and as
// ASCII FBX, for the readers of those formats.
std::string triangleCollada();
std::string triangleFbx();

}  // namespace test
}  // namespace duroz2d

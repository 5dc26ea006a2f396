#pragma once
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace duroz2d {

class GLProgram;

// The lights that shade one mesh: those whose flag meets its light mask.
struct MeshLighting {
    static constexpr int kMaxDirectional = 4;
    static constexpr int kMaxPoint = 4;
    static constexpr int kMaxSpot = 4;
    bool lit = false;
    Vec3 ambient;
    int directionalCount = 0;
    Vec3 directionalDirection[kMaxDirectional];  // world space, towards where the light points
    Vec3 directionalColor[kMaxDirectional];
    int pointCount = 0;
    Vec3 pointPosition[kMaxPoint];  // world space
    Vec3 pointColor[kMaxPoint];
    float pointRangeInverse[kMaxPoint] = {};
    int spotCount = 0;
    Vec3 spotPosition[kMaxSpot];   // world space
    Vec3 spotDirection[kMaxSpot];  // world space, of unit length
    Vec3 spotColor[kMaxSpot];
    float spotRangeInverse[kMaxSpot] = {};
    // Cosines of the cone's edges: full light inside the inner, none
    // outside the outer, a smooth fall between.
    float spotCosInner[kMaxSpot] = {};
    float spotCosOuter[kMaxSpot] = {};
};

// The most bones one skinning program takes. Each bone is three uniform
// vectors of the vertex shader (the rows of its affine transform), and the
// matrices beside them take 16 more: 60 bones need 196 vectors, within what
// desktop GL 2.1 drivers give (256 and up; Mesa 1,024) though above the 128
// that GL 2.1 itself promises. A context that gives fewer takes fewer (see
// skinningBoneLimit), and a mesh whose palette is larger than its
// context's limit is skinned on the CPU instead.
constexpr int kMaxSkinningBones = 60;
constexpr int kSkinningReservedVectors = 16;

// The bones the skinning programs take on the current context: the most
// that its vertex uniforms hold beside the matrices, at most
// kMaxSkinningBones; 0 without a context.
int skinningBoneLimit();

// The engine's mesh programs: unlit or diffuse lit by the scene's lights,
// textured or of a colour, and each of those skinned by a bone palette
// ("u_matrixPalette", from the blend weights and indices). Made once per
// GL context through the program cache; null for a skinned program on a
// context that holds no palette.
GLProgram* meshProgram(bool textured, bool lit, bool skinned = false);

// Fills `lighting` from the running scene's lights that meet `lightMask`.
void collectMeshLighting(unsigned int lightMask, MeshLighting* lighting);

// Sets the colour and, for a lit program, the lights; the model matrix
// turns normals into world space.
void applyMeshUniforms(GLProgram* program, const Vec4& color, const MeshLighting& lighting, const Mat4& model);

// Sets a program's "u_matrixPalette" when it has one; false when it has
// none or the palette is longer than the program's array.
bool applyMatrixPalette(GLProgram* program, const std::vector<Vec4>& palette);

}  // namespace duroz2d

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
    bool lit = false;
    Vec3 ambient;
    int directionalCount = 0;
    Vec3 directionalDirection[kMaxDirectional];  // world space, towards where the light points
    Vec3 directionalColor[kMaxDirectional];
    int pointCount = 0;
    Vec3 pointPosition[kMaxPoint];  // world space
    Vec3 pointColor[kMaxPoint];
    float pointRangeInverse[kMaxPoint] = {};
};

// The engine's mesh programs: unlit textured, unlit colour, and the two
// diffuse-lit forms. Made once per GL context through the program cache.
GLProgram* meshProgram(bool textured, bool lit);

// Fills `lighting` from the running scene's lights that meet `lightMask`.
void collectMeshLighting(unsigned int lightMask, MeshLighting* lighting);

// Sets the colour and, for a lit program, the lights; the model matrix
// turns normals into world space.
void applyMeshUniforms(GLProgram* program, const Vec4& color, const MeshLighting& lighting, const Mat4& model);

}  // namespace duroz2d

#pragma once
#include "engine/base/GLTypes.h"

namespace duroz2d {

// One attribute of a mesh's interleaved vertex: its component count and GL
// type, which program attribute it feeds, and its width in the vertex.
struct MeshVertexAttrib {
    GLint size = 0;
    GLenum type = 0;
    int vertexAttrib = 0;
    int attribSizeBytes = 0;
};

}  // namespace duroz2d

#pragma once
#include <string>

#include "engine/base/GLTypes.h"

namespace duroz2d {

// An active uniform of a linked program, as GL reports it.
struct Uniform {
    GLint location = -1;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};

// An active vertex attribute of a linked program, as GL reports it.
struct VertexAttrib {
    GLuint index = 0;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};

}  // namespace duroz2d

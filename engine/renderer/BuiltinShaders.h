#pragma once
#include <vector>

namespace duroz2d {

// The text of one of the engine's own programs. The texts are GLSL 1.20
// bodies: GLProgram puts its #version line and the declarations of the
// built-in uniforms before them.
struct BuiltinShader {
    const char* name;
    const char* vertex;
    const char* fragment;
    // Compile-time defines, as GLProgram::initWithByteArrays takes them.
    const char* defines;
};

// Every built-in program, in the order the program cache loads them.
const std::vector<BuiltinShader>& builtinShaders();

}  // namespace duroz2d

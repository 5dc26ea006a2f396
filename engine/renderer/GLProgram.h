#pragma once
#include "engine/base/Ref.h"

namespace duroz2d {

// A shader program that textures and nodes are drawn with. It holds no GL
// object yet: the renderer compiles and links programs when it arrives.
class GLProgram : public Ref {
public:
    static GLProgram* create();

    GLProgram() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(GLProgram);

// A program together with the uniform values one node draws it with.
class GLProgramState : public Ref {
public:
    // A state for the program; null for a null program.
    static GLProgramState* create(GLProgram* program);

    GLProgramState() = default;
    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program; }
    // Retains the program.
    void setGLProgram(GLProgram* program);

private:
    GLProgram* _program = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(GLProgramState);

}  // namespace duroz2d

#pragma once
#include "engine/base/Ref.h"

namespace duroz2d {

// A linked shader program. Until the GL renderer builds real programs it
// is only what nodes and program states hold and hand back.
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

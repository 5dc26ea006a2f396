#include "engine/renderer/GLProgram.h"

namespace duroz2d {

GLProgram* GLProgram::create() {
    auto* program = new GLProgram();
    program->autorelease();
    return program;
}

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) {
        return nullptr;
    }
    auto* state = new GLProgramState();
    state->setGLProgram(program);
    state->autorelease();
    return state;
}

GLProgramState::~GLProgramState() { DUROZ_SAFE_RELEASE(_program); }

void GLProgramState::setGLProgram(GLProgram* program) {
    DUROZ_SAFE_RETAIN(program);
    DUROZ_SAFE_RELEASE(_program);
    _program = program;
}

}  // namespace duroz2d

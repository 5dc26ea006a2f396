#pragma once
#include <cstdint>

#include "engine/math/Mat4.h"
#include "engine/renderer/RenderState.h"

namespace duroz2d {

class GLProgramState;
class Technique;
class VertexAttribBinding;

// One draw pass: a program state drawn with the render states of the pass,
// its technique and its material.
class Pass : public RenderState {
public:
    // A pass of the technique without a program state; null for a null
    // technique.
    static Pass* create(Technique* parent);
    static Pass* createWithGLProgramState(Technique* parent, GLProgramState* state);

    GLProgramState* getGLProgramState() const { return _glProgramState; }
    // Retained.
    void setGLProgramState(GLProgramState* state);

    // Applies the render states down the chain and the program state with
    // the model-view matrix (its attributes too when asked).
    void bind(const Mat4& modelView);
    void bind(const Mat4& modelView, bool bindAttributes);
    // Puts the render states the chain set back to the renderer's.
    void unbind();

    // Retained; null for none.
    void setVertexAttribBinding(VertexAttribBinding* binding);
    VertexAttribBinding* getVertexAttributeBinding() const { return _vertexAttribBinding; }
    // Tells apart passes that draw the same way: the program, the texture
    // and the blending.
    uint32_t getHash() const;
    // A deep copy: its own program state and block; the parent stays unset.
    Pass* clone() const;

    Technique* getTechnique() const;

protected:
    Pass() = default;
    ~Pass() override;

private:
    GLProgramState* _glProgramState = nullptr;
    VertexAttribBinding* _vertexAttribBinding = nullptr;  // retained
};
DUROZ_REF_AT_OFFSET_ZERO(Pass);

}  // namespace duroz2d

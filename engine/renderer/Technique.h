#pragma once
#include <string>
#include <sys/types.h>

#include "engine/base/Vector.h"
#include "engine/renderer/RenderState.h"

namespace duroz2d {

class GLProgramState;
class Material;
class Pass;

// An ordered list of passes, one way to draw a material.
class Technique : public RenderState {
public:
    // An empty technique of the material; null for a null material.
    static Technique* create(Material* parent);
    // A technique of one pass drawing the state.
    static Technique* createWithGLProgramState(Material* parent, GLProgramState* state);

    void setName(const std::string& name) { _name = name; }
    // Retained; the pass's parent becomes this technique.
    void addPass(Pass* pass);
    // Null out of range.
    Pass* getPassByIndex(ssize_t index) const;
    ssize_t getPassCount() const { return _passes.size(); }
    const Vector<Pass*>& getPasses() const { return _passes; }
    // A deep copy: copies of the passes; the parent stays unset.
    Technique* clone() const;

protected:
    Technique() = default;
    ~Technique() override = default;

private:
    Vector<Pass*> _passes;
};
DUROZ_REF_AT_OFFSET_ZERO(Technique);

}  // namespace duroz2d

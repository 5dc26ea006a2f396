#pragma once
#include <string>
#include <sys/types.h>

#include "engine/base/Vector.h"
#include "engine/renderer/RenderState.h"

namespace duroz2d {

class GLProgramState;
class Properties;
class Technique;

// Named techniques, one of them current: what a mesh draws with. Made from
// a program state (one technique of one pass), or from the engine's
// material text (read through Properties):
//
//     material stone
//     {
//         renderState { blend = true  blendSrc = SRC_ALPHA ... }
//         technique lit
//         {
//             pass
//             {
//                 shader
//                 {
//                     vertexShader = shaders/lit.vsh
//                     fragmentShader = shaders/lit.fsh
//                     defines = LIGHTS 2
//                     u_color = 1, 0.5, 0.5, 1       <- uniforms by value form
//                     sampler u_texture { path = stone.png  wrapS = REPEAT }
//                 }
//                 renderState { depthTest = true }
//             }
//         }
//     }
class Material : public RenderState {
public:
    // Null (logged) for a file that does not read, has no material or a
    // pass whose shaders do not build.
    static Material* createWithFilename(const std::string& path);
    static Material* createWithProperties(Properties* materialProperties);
    // One technique of one pass that draws the state; null for null.
    static Material* createWithGLStateProgram(GLProgramState* programState);

    void setName(const std::string& name) { _name = name; }
    Technique* getTechniqueByName(const std::string& name) const;
    Technique* getTechniqueByIndex(ssize_t index) const;
    // The current technique: the first one added, or the one set.
    Technique* getTechnique() const { return _currentTechnique; }
    const Vector<Technique*>& getTechniques() const { return _techniques; }
    ssize_t getTechniqueCount() const { return _techniques.size(); }
    // Retained; the technique's parent becomes this material.
    void addTechnique(Technique* technique);
    // Makes the technique of that name current; another name changes nothing.
    void setTechnique(const std::string& techniqueName);
    // A deep copy: copies of every technique and pass, with their own
    // program states.
    virtual Material* clone() const;

protected:
    Material() = default;
    ~Material() override = default;

    bool initWithProperties(Properties* materialProperties);
    bool initWithGLProgramState(GLProgramState* state);

private:
    Vector<Technique*> _techniques;
    Technique* _currentTechnique = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(Material);

}  // namespace duroz2d

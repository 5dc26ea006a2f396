#include "engine/renderer/Technique.h"

#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"

namespace duroz2d {

Technique* Technique::create(Material* parent) {
    if (!parent) {
        return nullptr;
    }
    auto* technique = new Technique();
    technique->setParent(parent);
    technique->autorelease();
    return technique;
}

Technique* Technique::createWithGLProgramState(Material* parent, GLProgramState* state) {
    Technique* technique = create(parent);
    if (technique) {
        technique->addPass(Pass::createWithGLProgramState(technique, state));
    }
    return technique;
}

void Technique::addPass(Pass* pass) {
    if (pass) {
        pass->setParent(this);
        _passes.pushBack(pass);
    }
}

Pass* Technique::getPassByIndex(ssize_t index) const {
    return index >= 0 && index < _passes.size() ? _passes.at(index) : nullptr;
}

Technique* Technique::clone() const {
    auto* technique = new Technique();
    cloneInto(technique);
    for (Pass* pass : _passes) {
        technique->addPass(pass->clone());
    }
    technique->autorelease();
    return technique;
}

}  // namespace duroz2d

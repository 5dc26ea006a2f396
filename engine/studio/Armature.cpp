#include "engine/studio/Armature.h"

namespace durozstudio {

Bone* Bone::create(const std::string& name) {
    Bone* bone = initAndAutorelease(new Bone());
    if (bone) {
        bone->setName(name);
    }
    return bone;
}

Armature* Armature::create(const std::string& name) {
    Armature* armature = initAndAutorelease(new Armature());
    if (armature) {
        armature->setName(name);
    }
    return armature;
}

}  // namespace durozstudio

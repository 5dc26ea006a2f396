#pragma once
#include <string>

#include "engine/2d/Node.h"

namespace durozstudio {

enum class MovementEventType : int {
    START = 0,
    COMPLETE = 1,
    LOOP_COMPLETE = 2,
};

// Placeholders of the animation-editor runtime: a named node tree, enough
// for scripts to receive an armature and its bones in their callbacks.
class Bone : public duroz2d::Node {
public:
    static Bone* create(const std::string& name);

protected:
    Bone() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(Bone);

class Armature : public duroz2d::Node {
public:
    static Armature* create(const std::string& name);

protected:
    Armature() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(Armature);

}  // namespace durozstudio

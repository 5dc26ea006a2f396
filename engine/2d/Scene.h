#pragma once
#include "engine/2d/Node.h"

namespace duroz2d {

// The root of a running node tree.
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(Scene);

}  // namespace duroz2d

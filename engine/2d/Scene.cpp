#include "engine/2d/Scene.h"

namespace duroz2d {

Scene* Scene::create() { return initAndAutorelease(new Scene()); }

}  // namespace duroz2d

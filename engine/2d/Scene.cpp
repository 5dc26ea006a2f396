#include "engine/2d/Scene.h"

#include "engine/base/Director.h"

namespace duroz2d {

Scene* Scene::create() { return initAndAutorelease(new Scene()); }

Scene* Scene::createWithSize(const Size& size) {
    auto* scene = new Scene();
    if (!scene->initWithSize(size)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    if (!Node::init()) {
        return false;
    }
    setContentSize(size);
    return true;
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection) {
    render(renderer, &eyeTransform, eyeProjection, 1);
}

// Each eye's pass visits the tree; the drawing itself is the renderer's.
void Scene::render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                   unsigned int multiViewCount) {
    if (!renderer || !eyeTransforms) {
        return;
    }
    _cameraOrderDirty = false;
    for (unsigned int i = 0; i < multiViewCount; ++i) {
        visit(renderer, eyeTransforms[i], 0);
    }
}

}  // namespace duroz2d

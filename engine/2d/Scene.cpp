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
    _sceneSize = size;
    return true;
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection) {
    render(renderer, &eyeTransform, eyeProjection, 1);
}

// The drawing itself comes with the renderer.
void Scene::render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                   unsigned int multiViewCount) {
    if (!renderer || !eyeTransforms) {
        return;
    }
    _cameraOrderDirty = false;
}

}  // namespace duroz2d

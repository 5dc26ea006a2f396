#include "engine/2d/Scene.h"

#include <algorithm>

#include "engine/2d/Camera.h"
#include "engine/2d/Light.h"
#include "engine/2d/Director.h"
#include "engine/renderer/Renderer.h"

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

Scene::~Scene() {
    // The cameras (children among them) go after the scene's own members:
    // they must not reach back into it.
    for (Camera* camera : _cameras) {
        camera->_scene = nullptr;
    }
    for (BaseLight* light : _lights) {
        light->_lightScene = nullptr;
    }
}

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    if (!Node::init()) {
        return false;
    }
    setContentSize(size);
    if (!_defaultCamera) {
        auto* camera = new Camera();
        if (camera->initDefault()) {
            camera->setFollowsDirectorProjection(true);
            _defaultCamera = camera;
            addChild(camera);
            camera->setScene(this);
        }
        camera->release();
    }
    return true;
}

void Scene::addCamera(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) {
        _cameras.push_back(camera);
        _cameraOrderDirty = true;
    }
}

void Scene::removeCamera(Camera* camera) {
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), camera), _cameras.end());
    if (_defaultCamera == camera) {
        _defaultCamera = nullptr;
    }
}

void Scene::sortCameras() {
    if (_cameraOrderDirty) {
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->getRenderOrder() < b->getRenderOrder(); });
        _cameraOrderDirty = false;
    }
}

const std::vector<Camera*>& Scene::getCameras() {
    sortCameras();
    return _cameras;
}

void Scene::addLight(BaseLight* light) {
    if (std::find(_lights.begin(), _lights.end(), light) == _lights.end()) {
        _lights.push_back(light);
    }
}

void Scene::removeLight(BaseLight* light) {
    _lights.erase(std::remove(_lights.begin(), _lights.end(), light), _lights.end());
}

bool Scene::drawsCameraByCamera() const {
    if (_cameras.empty()) {
        return false;
    }
    const Camera* only = _cameras.size() == 1 ? _cameras.front() : nullptr;
    return !(only && only == _defaultCamera && only->hasDefaultBrush() && !only->hasOwnViewport() &&
             only->isAtRest());
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection) {
    render(renderer, &eyeTransform, eyeProjection, 1);
}

void Scene::render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                   unsigned int multiViewCount) {
    if (!renderer || !eyeTransforms) {
        return;
    }
    if (_cameras.empty()) {
        // A scene made without init (or whose cameras all left) is visited
        // as without cameras: every node drawn, into the director's queue.
        for (unsigned int i = 0; i < multiViewCount; ++i) {
            visit(renderer, eyeTransforms[i], 0);
        }
        return;
    }
    sortCameras();
    const bool drawEach = drawsCameraByCamera();
    Director* director = Director::getInstance();
    // A camera may leave the scene while another one's pass is drawn.
    std::vector<Camera*> cameras = _cameras;
    for (Camera* camera : cameras) {
        camera->retain();
    }
    for (Camera* camera : cameras) {
        if (camera->_scene != this) {
            continue;
        }
        // Read before the pass: inside it the director's projection is the
        // camera's own.
        const Mat4 viewProjection = camera->getViewProjectionMatrix();
        Camera::setVisitingCamera(camera);
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        camera->apply();
        if (drawEach) {
            camera->clearBackground();
        }
        for (unsigned int i = 0; i < multiViewCount; ++i) {
            director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION,
                                 eyeProjections ? eyeProjections[i] * camera->getViewMatrix() : viewProjection);
            visit(renderer, eyeTransforms[i], 0);
            if (drawEach) {
                renderer->render();
            }
        }
        camera->restore();
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        Camera::setVisitingCamera(nullptr);
    }
    for (Camera* camera : cameras) {
        camera->release();
    }
}

}  // namespace duroz2d

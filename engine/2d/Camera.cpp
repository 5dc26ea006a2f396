#include "engine/2d/Camera.h"

#include <cmath>
#include <cstring>

#include "engine/2d/CameraBackgroundBrush.h"
#include "engine/2d/Scene.h"
#include "engine/math/AABB.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/OpenGL.h"

namespace duroz2d {

namespace {

experimental::Viewport s_defaultViewport;

bool sameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

bool finiteMatrix(const Mat4& mat) {
    for (float value : mat.m) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

template <class Init>
Camera* createdCamera(Init init) {
    auto* camera = new Camera();
    if (!init(camera)) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

// The projection the director has loaded now.
const Mat4& directorProjection() {
    return Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

}  // namespace

// ---- Creation ----

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    return createdCamera(
        [&](Camera* camera) { return camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane); });
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    return createdCamera([&](Camera* camera) { return camera->initOrthographic(zoomX, zoomY, nearPlane, farPlane); });
}

Camera* Camera::create() {
    return createdCamera([](Camera* camera) { return camera->initDefault(); });
}

Camera* Camera::getDefaultCamera() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getDefaultCamera() : nullptr;
}

const experimental::Viewport& Camera::getDefaultViewport() { return s_defaultViewport; }

void Camera::setDefaultViewport(const experimental::Viewport& viewport) { s_defaultViewport = viewport; }

Camera::Camera() {
    _clearBrush = CameraBackgroundBrush::createDepthBrush(1.0f);
    _clearBrush->retain();
}

Camera::~Camera() {
    if (_scene) {
        _scene->removeCamera(this);
        _scene = nullptr;
    }
    if (s_visitingCamera == this) {
        s_visitingCamera = nullptr;
    }
    if (_clearBrush) {
        _clearBrush->release();
    }
}

// ---- Projections ----

bool Camera::initDefault() {
    Director* director = Director::getInstance();
    const Size size = director->getWinSize();
    _restProjection = director->getProjection();
    _restWinSize = size;
    switch (_restProjection) {
        case Director::Projection::_2D:
            if (!setOrthographic(size.width, size.height, -1024.0f, 1024.0f)) {
                return false;
            }
            setPosition3D(Vec3::ZERO);
            setRotation3D(Vec3::ZERO);
            break;
        case Director::Projection::_3D: {
            const float zeye = director->getZEye();
            if (!setPerspective(Director::kFieldOfView3D, size.height > 0.0f ? size.width / size.height : 1.0f, 10.0f,
                                zeye + size.height / 2.0f)) {
                return false;
            }
            setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, zeye));
            lookAt(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f), Vec3::UNIT_Y);
            break;
        }
        default:
            // A projection of the application's own: the camera stands at the
            // origin and projects with it.
            _projection = directorProjection();
            markProjectionChanged();
            setPosition3D(Vec3::ZERO);
            setRotation3D(Vec3::ZERO);
            break;
    }
    _restTransform = getNodeToParentTransform();
    return true;
}

bool Camera::setPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f) || !(aspectRatio > 0.0f) || !std::isfinite(aspectRatio) ||
        !(nearPlane > 0.0f) || !(farPlane > nearPlane) || !std::isfinite(farPlane)) {
        log("Camera::initPerspective: no projection for a field of view of %g, an aspect ratio of %g and planes "
            "%g to %g",
            double(fieldOfView), double(aspectRatio), double(nearPlane), double(farPlane));
        return false;
    }
    Mat4 projection;
    Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &projection);
    if (!finiteMatrix(projection)) {
        log("Camera::initPerspective: the projection is not finite");
        return false;
    }
    _projection = projection;
    _fieldOfView = fieldOfView;
    _aspectRatio = aspectRatio;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    _type = Type::PERSPECTIVE;
    markProjectionChanged();
    return true;
}

bool Camera::setOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    if (!(zoomX != 0.0f) || !(zoomY != 0.0f) || !std::isfinite(zoomX) || !std::isfinite(zoomY) ||
        !std::isfinite(nearPlane) || !std::isfinite(farPlane) || nearPlane == farPlane) {
        log("Camera::initOrthographic: no projection for a view of %g x %g and planes %g to %g", double(zoomX),
            double(zoomY), double(nearPlane), double(farPlane));
        return false;
    }
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0.0f, zoomX, 0.0f, zoomY, nearPlane, farPlane, &projection);
    if (!finiteMatrix(projection)) {
        log("Camera::initOrthographic: the projection is not finite");
        return false;
    }
    _projection = projection;
    _zoom[0] = zoomX;
    _zoom[1] = zoomY;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    _type = Type::ORTHOGRAPHIC;
    markProjectionChanged();
    return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    if (!setPerspective(fieldOfView, aspectRatio, nearPlane, farPlane)) {
        return false;
    }
    _followsDirector = false;
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    if (!setOrthographic(zoomX, zoomY, nearPlane, farPlane)) {
        return false;
    }
    _followsDirector = false;
    return true;
}

void Camera::setAdditionalProjection(const Mat4& mat) {
    _additionalProjection = mat * _additionalProjection;
    _hasAdditionalProjection = true;
    if (_followsDirector) {
        _directorProjectionKnown = false;
    } else {
        _projection = mat * _projection;
    }
    markProjectionChanged();
}

void Camera::markProjectionChanged() const {
    _viewProjectionDirty = true;
    _frustumDirty = true;
}

void Camera::setFollowsDirectorProjection(bool follows) {
    _followsDirector = follows;
    _directorProjectionKnown = false;
    _restTransform = getNodeToParentTransform();
    markProjectionChanged();
}

// While a pass is drawn the director's projection holds a camera's
// view-projection, which is no projection to follow: the camera keeps the
// one it read before the pass.
void Camera::refreshDirectorProjection() const {
    if (!_followsDirector || s_visitingCamera) {
        return;
    }
    Director* director = Director::getInstance();
    if (director->getProjection() != _restProjection || !(director->getWinSize() == _restWinSize)) {
        // A new projection or window: the camera rests where the director's
        // eye now is.
        auto* self = const_cast<Camera*>(this);
        self->initDefault();
        self->_restTransform = getNodeToParentTransform();
        _directorProjectionKnown = false;
    }
    const Mat4& projection = directorProjection();
    if (_directorProjectionKnown && sameMatrix(projection, _directorProjection)) {
        return;
    }
    _directorProjection = projection;
    _directorProjectionKnown = true;
    _projection = _additionalProjection * projection * _restTransform;
    markProjectionChanged();
}

const Mat4& Camera::getProjectionMatrix() const {
    refreshDirectorProjection();
    return _projection;
}

// ---- View ----

// The default camera stands in its scene's own frame, so that a scene moved
// or shaken as a whole moves on screen as it does without cameras; other
// cameras see from their place in the world.
Mat4 Camera::viewSpaceTransform() const {
    return _followsDirector ? getNodeToParentTransform() : getNodeToWorldTransform();
}

void Camera::updateView() const {
    const Mat4 world = viewSpaceTransform();
    if (!_viewDirty && sameMatrix(world, _viewInv)) {
        return;
    }
    _viewInv = world;
    _view = world.getInversed();
    _viewDirty = false;
    markProjectionChanged();
}

const Mat4& Camera::getViewMatrix() const {
    updateView();
    return _view;
}

bool Camera::isAtRest() const {
    if (!_followsDirector || _hasAdditionalProjection) {
        return false;
    }
    refreshDirectorProjection();
    updateView();
    return sameMatrix(_viewInv, _restTransform);
}

const Mat4& Camera::getViewProjectionMatrix() const {
    refreshDirectorProjection();
    updateView();
    if (_viewProjectionDirty) {
        // At rest the product is the director's projection itself, exactly.
        if (_followsDirector && !_hasAdditionalProjection && sameMatrix(_viewInv, _restTransform)) {
            _viewProjection = _directorProjection;
        } else {
            _viewProjection = _projection * _view;
        }
        _viewProjectionDirty = false;
    }
    return _viewProjection;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 zaxis = getPosition3D() - target;
    Vec3 upAxis = up;
    if (zaxis.lengthSquared() == 0.0f || upAxis.lengthSquared() == 0.0f) {
        log("Camera::lookAt: no direction from the camera to the target, or no up");
        return;
    }
    zaxis.normalize();
    upAxis.normalize();
    Vec3 xaxis = upAxis.getCrossed(zaxis);
    if (xaxis.lengthSquared() == 0.0f) {
        log("Camera::lookAt: up is along the view direction");
        return;
    }
    xaxis.normalize();
    const Vec3 yaxis = zaxis.getCrossed(xaxis).getNormalized();
    Mat4 rotation;
    rotation.m[0] = xaxis.x;
    rotation.m[1] = xaxis.y;
    rotation.m[2] = xaxis.z;
    rotation.m[4] = yaxis.x;
    rotation.m[5] = yaxis.y;
    rotation.m[6] = yaxis.z;
    rotation.m[8] = zaxis.x;
    rotation.m[9] = zaxis.y;
    rotation.m[10] = zaxis.z;
    Quaternion quaternion;
    Quaternion::createFromRotationMatrix(rotation, &quaternion);
    quaternion.normalize();
    setRotationQuat(quaternion);
}

// ---- Projecting points ----

namespace {

// The point in normalised device coordinates; false when it has no
// finite place (w of 0).
bool toDeviceCoordinates(const Mat4& viewProjection, const Vec3& src, Vec3* ndc) {
    Vec4 clip;
    viewProjection.transformVector(Vec4(src.x, src.y, src.z, 1.0f), &clip);
    if (clip.w == 0.0f) {
        return false;
    }
    ndc->set(clip.x / clip.w, clip.y / clip.w, clip.z / clip.w);
    return true;
}

}  // namespace

Vec2 Camera::projectGL(const Vec3& src) const {
    const Size size = Director::getInstance()->getWinSize();
    Vec3 ndc;
    if (!toDeviceCoordinates(getViewProjectionMatrix(), src, &ndc)) {
        return Vec2::ZERO;
    }
    return Vec2((ndc.x + 1.0f) * 0.5f * size.width, (ndc.y + 1.0f) * 0.5f * size.height);
}

Vec2 Camera::project(const Vec3& src) const {
    const Size size = Director::getInstance()->getWinSize();
    const Vec2 gl = projectGL(src);
    return Vec2(gl.x, size.height - gl.y);
}

namespace {

// A point of the viewport (GL coordinates, depth 0 to 1) back through the
// inverse view-projection.
bool unprojectFromGL(const Mat4& viewProjection, const Size& viewport, const Vec3& src, Vec3* dst) {
    if (!(viewport.width > 0.0f) || !(viewport.height > 0.0f)) {
        log("Camera::unproject: a viewport of %g x %g holds no point", double(viewport.width),
            double(viewport.height));
        return false;
    }
    Vec4 device(src.x / viewport.width * 2.0f - 1.0f, src.y / viewport.height * 2.0f - 1.0f, src.z * 2.0f - 1.0f,
                1.0f);
    Vec4 world;
    viewProjection.getInversed().transformVector(device, &world);
    if (world.w == 0.0f) {
        return false;
    }
    dst->set(world.x / world.w, world.y / world.w, world.z / world.w);
    return true;
}

}  // namespace

void Camera::unprojectGL(const Size& viewport, const Vec3* src, Vec3* dst) const {
    if (src && dst) {
        unprojectFromGL(getViewProjectionMatrix(), viewport, *src, dst);
    }
}

void Camera::unproject(const Size& viewport, const Vec3* src, Vec3* dst) const {
    if (src && dst) {
        const Vec3 gl(src->x, viewport.height - src->y, src->z);
        unprojectFromGL(getViewProjectionMatrix(), viewport, gl, dst);
    }
}

Vec3 Camera::unproject(const Vec3& src) const {
    Vec3 dst;
    unproject(Director::getInstance()->getWinSize(), &src, &dst);
    return dst;
}

Vec3 Camera::unprojectGL(const Vec3& src) const {
    Vec3 dst;
    unprojectGL(Director::getInstance()->getWinSize(), &src, &dst);
    return dst;
}

bool Camera::isVisibleInFrustum(const AABB* aabb) const {
    if (!aabb) {
        return false;
    }
    const Mat4& viewProjection = getViewProjectionMatrix();
    if (_frustumDirty) {
        _frustum.initFrustum(viewProjection);
        _frustumDirty = false;
    }
    return !_frustum.isOutOfFrustum(*aabb);
}

float Camera::getDepthInView(const Mat4& transform) const {
    const Mat4& view = getViewMatrix();
    return -(view.m[2] * transform.m[12] + view.m[6] * transform.m[13] + view.m[10] * transform.m[14] + view.m[14]);
}

// ---- Order and scene ----

void Camera::setDepth(int8_t depth) {
    if (_depth != depth) {
        _depth = depth;
        if (_scene) {
            _scene->setCameraOrderDirty();
        }
    }
}

// Cameras drawing into the view's frame come after any drawing into a
// frame buffer of their own (the engine makes none), then by depth.
int Camera::getRenderOrder() const { return (kFrameOrder << 8) + _depth; }

void Camera::setScene(Scene* scene) {
    if (_scene == scene) {
        return;
    }
    if (_scene) {
        _scene->removeCamera(this);
    }
    _scene = scene;
    if (_scene) {
        _scene->addCamera(this);
    }
}

void Camera::onEnter() {
    if (!_scene) {
        setScene(getScene());
    }
    Node::onEnter();
}

// The scene's default camera stays among its cameras: the scene may be
// drawn again after it left the stage (pushed and popped, in a transition).
void Camera::onExit() {
    if (_scene && _scene->getDefaultCamera() != this) {
        setScene(nullptr);
    }
    Node::onExit();
}

void Camera::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    const Mat4 before = _viewProjection;
    getViewProjectionMatrix();
    _viewProjectionUpdated = !sameMatrix(before, _viewProjection);
    Node::visit(renderer, parentTransform, parentFlags);
}

// ---- Background, frame buffer, viewport ----

void Camera::clearBackground() {
    if (_clearBrush) {
        _clearBrush->drawBackground(this);
    }
}

void Camera::setBackgroundBrush(CameraBackgroundBrush* clearBrush) {
    assignRetained(_clearBrush, clearBrush);
}

bool Camera::isBrushValid() { return _clearBrush && _clearBrush->isValid(); }

bool Camera::hasDefaultBrush() const {
    auto* depth = dynamic_cast<CameraBackgroundDepthBrush*>(_clearBrush);
    return depth && depth->getBrushType() == CameraBackgroundBrush::BrushType::DEPTH && depth->getDepth() == 1.0f;
}

void Camera::apply() {
    applyFrameBufferObject();
    applyViewport();
}

void Camera::restore() {
    restoreFrameBufferObject();
    restoreViewport();
}

void Camera::applyFrameBufferObject() {}

void Camera::restoreFrameBufferObject() {}

void Camera::setFrameBufferObject(experimental::FrameBuffer* fbo) {
    if (fbo) {
        log("Camera::setFrameBufferObject: there are no frame buffers; the camera draws into the view");
    }
}

void Camera::setViewport(const experimental::Viewport& viewport) {
    _viewport = viewport;
    _hasViewport = true;
}

void Camera::applyViewport() {
    if (_hasViewport) {
        GL::getViewport(_savedViewport);
        GL::viewport(int(_viewport.left), int(_viewport.bottom), int(_viewport.width), int(_viewport.height));
    }
}

void Camera::restoreViewport() {
    if (_hasViewport) {
        GL::viewport(_savedViewport[0], _savedViewport[1], _savedViewport[2], _savedViewport[3]);
    }
}

}  // namespace duroz2d

#pragma once
#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/math/Frustum.h"
#include "engine/2d/Director.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

class AABB;
class CameraBackgroundBrush;
class Scene;

namespace experimental {

// A rectangle of the frame buffer in pixels, origin bottom left.
struct Viewport {
    float left = 0.0f;
    float bottom = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// An offscreen frame buffer a camera could draw into. The engine makes
// none, so a camera always draws into the frame of the GL view.
class FrameBuffer;

}  // namespace experimental

// Which cameras see a node: a node is drawn by a camera when its camera
// mask has the camera's flag. The default camera's flag matches a node's
// default mask, 1; the others are the following bits.
enum class CameraFlag {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A node that looks at its scene: a perspective or orthographic projection,
// a view that is the inverse of its world transform, a depth that orders it
// among the scene's cameras, a flag that picks the nodes it draws and a
// background brush that clears before it draws.
//
// A camera joins its scene's cameras when it enters the scene (or when
// setScene names the scene) and leaves when it exits; the scene draws camera
// by camera in depth order. The scene's default camera follows the
// director's projection: at rest, its view-projection is exactly the
// projection the director has loaded, so a scene with only that camera
// draws as without cameras; moved, it moves the whole view.
class Camera : public Node {
public:
    enum class Type {
        PERSPECTIVE = 1,
        ORTHOGRAPHIC = 2,
    };

    // Null (logged) for a degenerate projection: an aspect ratio, near plane
    // or field of view that give no finite matrix, or a far plane not
    // beyond the near one.
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    // A view zoomX wide and zoomY high from its bottom left; null (logged)
    // for a zero size or near == far.
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    // A camera set up as the default camera for the director's projection.
    static Camera* create();

    // The camera whose pass is being drawn, null outside a pass (asked by
    // every node a pass visits, hence inline).
    static Camera* getVisitingCamera() { return s_visitingCamera; }
    // The running scene's default camera, null without a running scene.
    static Camera* getDefaultCamera();
    // The frame's viewport, which cameras without a viewport of their own
    // draw in: the director keeps it to the GL view's.
    static const experimental::Viewport& getDefaultViewport();
    static void setDefaultViewport(const experimental::Viewport& viewport);

    Camera();
    ~Camera() override;

    // Perspective or orthographic, as the director's projection is 3D or
    // 2D, placed where the director's own eye is.
    bool initDefault();
    // False (logged) for the inputs the create functions refuse; the
    // camera then keeps its matrices.
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }

    // Turns the camera, from where it stands in its parent, to look at the
    // target (in its parent's space); up need not be of unit length.
    virtual void lookAt(const Vec3& target, const Vec3& up = Vec3::UNIT_Y);

    const Mat4& getProjectionMatrix() const;
    // The inverse of the camera's world transform.
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    // A matrix the projection is multiplied by from the left.
    void setAdditionalProjection(const Mat4& mat);

    // A world point in window coordinates: origin top left, over the
    // director's window size.
    Vec2 project(const Vec3& src) const;
    // The same in GL coordinates: origin bottom left.
    Vec2 projectGL(const Vec3& src) const;
    // Window coordinates (origin top left) and a depth from 0 (the near
    // plane) to 1 (the far plane) back to a world point, over the window
    // size or the size given.
    Vec3 unproject(const Vec3& src) const;
    void unproject(const Size& viewport, const Vec3* src, Vec3* dst) const;
    // The same from GL coordinates.
    Vec3 unprojectGL(const Vec3& src) const;
    void unprojectGL(const Size& viewport, const Vec3* src, Vec3* dst) const;

    // Whether any of the box (in world space) lies inside the six planes of
    // the view; a null or empty box is not.
    bool isVisibleInFrustum(const AABB* aabb) const;
    // How far in front of the camera the transform's origin lies.
    float getDepthInView(const Mat4& transform) const;

    // Cameras of a higher depth draw later, over the others.
    void setDepth(int8_t depth);
    int8_t getDepth() const { return _depth; }
    // The key the scene orders its cameras by.
    int getRenderOrder() const;

    float getFarPlane() const { return _farPlane; }
    float getNearPlane() const { return _nearPlane; }

    // Joins the scene's cameras (leaving the one before); not retained.
    void setScene(Scene* scene);
    Scene* getSceneOfCamera() const { return _scene; }

    // Clears with the brush; nothing without one.
    void clearBackground();
    // The brush is retained; null draws no background.
    void setBackgroundBrush(CameraBackgroundBrush* clearBrush);
    CameraBackgroundBrush* getBackgroundBrush() const { return _clearBrush; }
    bool isBrushValid();

    // Makes the camera's frame buffer and viewport current, and back.
    void apply();
    void restore();
    void applyFrameBufferObject();
    void applyViewport();
    void restoreFrameBufferObject();
    void restoreViewport();
    // The engine makes no frame buffers: only null, drawing into the frame.
    void setFrameBufferObject(experimental::FrameBuffer* fbo);
    void setViewport(const experimental::Viewport& viewport);
    bool hasOwnViewport() const { return _hasViewport; }

    // Whether the view-projection changed at the camera's last visit.
    bool isViewProjectionUpdated() const { return _viewProjectionUpdated; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // For the scene's default camera: its projection is the director's,
    // its resting place the one initDefault chose.
    void setFollowsDirectorProjection(bool follows);
    bool followsDirectorProjection() const { return _followsDirector; }
    // Whether the camera draws just what the director's projection draws:
    // the default camera at rest, unchanged projection.
    bool isAtRest() const;

    // Whether the brush is the one every camera starts with: the depth
    // cleared to 1, as the frame's own clear does.
    bool hasDefaultBrush() const;

    // Set by the scene while it draws a camera's pass.
    static void setVisitingCamera(Camera* camera) { s_visitingCamera = camera; }

private:
    friend class Scene;

    // Cameras that draw into the view's frame, ordered after any frame
    // buffer's.
    static constexpr int kFrameOrder = 127;
    static inline Camera* s_visitingCamera = nullptr;

    bool setPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool setOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    Mat4 viewSpaceTransform() const;
    void updateView() const;
    void refreshDirectorProjection() const;
    void markProjectionChanged() const;

    Scene* _scene = nullptr;
    Type _type = Type::PERSPECTIVE;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    int8_t _depth = 0;
    float _fieldOfView = 60.0f;
    float _aspectRatio = 1.0f;
    float _zoom[2] = {0.0f, 0.0f};
    float _nearPlane = 0.0f;
    float _farPlane = 0.0f;

    mutable Mat4 _projection;
    mutable Mat4 _view;
    mutable Mat4 _viewInv;
    mutable Mat4 _viewProjection;
    mutable bool _viewDirty = true;
    mutable bool _viewProjectionDirty = true;
    mutable bool _frustumDirty = true;
    mutable Frustum _frustum;
    bool _viewProjectionUpdated = false;

    // Following the director: the projection it had loaded when last
    // asked, and the world transform the camera rests at.
    bool _followsDirector = false;
    mutable bool _directorProjectionKnown = false;
    mutable Mat4 _directorProjection;
    Mat4 _restTransform;
    Director::Projection _restProjection = Director::Projection::DEFAULT;
    Size _restWinSize;
    Mat4 _additionalProjection;
    bool _hasAdditionalProjection = false;

    CameraBackgroundBrush* _clearBrush = nullptr;  // retained
    bool _hasViewport = false;
    experimental::Viewport _viewport;
    int _savedViewport[4] = {0, 0, 0, 0};
};
DUROZ_REF_AT_OFFSET_ZERO(Camera);

}  // namespace duroz2d

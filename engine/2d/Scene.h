#pragma once
#include <vector>

#include "engine/2d/Node.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"

namespace duroz2d {

class BaseLight;
class Camera;
class EventCustom;
class Renderer;

// The root of a running node tree.
class Scene : public Node {
public:
    static Scene* create();
    // A scene of that size.
    static Scene* createWithSize(const Size& size);

    Scene() = default;
    // Its content size is the size given; the window size for a plain scene.
    bool initWithSize(const Size& size);

    // Draws the scene camera by camera, in depth order: each camera's brush
    // clears, its view-projection becomes the director's projection (what
    // the renderer's visibility check and the programs' built-in uniforms
    // read), the nodes its flag is in the camera mask of are visited and
    // the queue is drawn. A scene whose only camera is its default camera,
    // at rest and with the default brush, only visits: the director draws
    // its queue, exactly as without cameras. With one eye transform, or
    // with several for a view per eye; without a renderer nothing is drawn.
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection = nullptr);
    virtual void render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                        unsigned int multiViewCount);

    // Whether render draws each camera's queue itself (else the director
    // draws the one queue after the scene was visited).
    bool drawsCameraByCamera() const;

    // The cameras are sorted again before the next drawing.
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    bool isCameraOrderDirty() const { return _cameraOrderDirty; }
    // The director's projection changed: the default camera follows it by
    // itself; the cameras are sorted again.
    void onProjectionChanged(EventCustom* event) { _cameraOrderDirty = true; }

    // The camera made with the scene, a child of it; null once removed.
    Camera* getDefaultCamera() const { return _defaultCamera; }
    // In depth order once the scene was drawn; not retained.
    const std::vector<Camera*>& getCameras();
    // The lights in the scene, in the order they entered it.
    const std::vector<BaseLight*>& getLights() const { return _lights; }

    bool init() override;
    ~Scene() override;

private:
    friend class Camera;
    friend class BaseLight;

    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);
    void sortCameras();
    void addLight(BaseLight* light);
    void removeLight(BaseLight* light);

    bool _cameraOrderDirty = true;
    Camera* _defaultCamera = nullptr;
    std::vector<Camera*> _cameras;
    std::vector<BaseLight*> _lights;
};
DUROZ_REF_AT_OFFSET_ZERO(Scene);

}  // namespace duroz2d

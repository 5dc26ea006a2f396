#pragma once
#include "engine/2d/Node.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"

namespace duroz2d {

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

    // Draws the scene with one eye transform, or with several for a view
    // per eye; without a renderer nothing is drawn.
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection = nullptr);
    virtual void render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                        unsigned int multiViewCount);

    // The cameras are sorted again before the next drawing.
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    bool isCameraOrderDirty() const { return _cameraOrderDirty; }
    // The director's projection changed: the default camera follows.
    void onProjectionChanged(EventCustom* event) { _cameraOrderDirty = true; }

    bool init() override;

private:
    bool _cameraOrderDirty = true;
};
DUROZ_REF_AT_OFFSET_ZERO(Scene);

}  // namespace duroz2d

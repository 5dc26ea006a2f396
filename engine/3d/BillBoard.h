#pragma once
#include <string>

#include "engine/2d/Sprite.h"

namespace duroz2d {

// A sprite that turns to face the camera that draws it: towards the
// camera's position (VIEW_POINT_ORIENTED) or parallel to its view plane
// (VIEW_PLANE_ORIENTED).
class BillBoard : public Sprite {
public:
    enum class Mode { VIEW_POINT_ORIENTED = 0, VIEW_PLANE_ORIENTED = 1 };

    static BillBoard* create(Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, const Rect& rect, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* createWithTexture(Texture2D* texture, Mode mode = Mode::VIEW_POINT_ORIENTED);

    void setMode(Mode mode) { _mode = mode; }
    Mode getMode() const { return _mode; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // The world transform the last visit drew with, turned to the camera.
    const Mat4& getBillboardTransform() const { return _billboardTransform; }

private:
    // Replaces the rotation of the world transform with one that faces the
    // eye; position and scale stay.
    Mat4 faceEye(const Mat4& world, const Mat4& view) const;

    Mode _mode = Mode::VIEW_POINT_ORIENTED;
    Mat4 _billboardTransform;
};
DUROZ_REF_AT_OFFSET_ZERO(BillBoard);

}  // namespace duroz2d

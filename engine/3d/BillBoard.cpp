#include "engine/3d/BillBoard.h"

#include "engine/3d/CameraView.h"

namespace duroz2d {

BillBoard* BillBoard::create(Mode mode) {
    BillBoard* billboard = initAndAutorelease(new BillBoard());
    if (billboard) {
        billboard->_mode = mode;
    }
    return billboard;
}

BillBoard* BillBoard::create(const std::string& filename, Mode mode) {
    BillBoard* billboard = initAndAutorelease(new BillBoard(), [&](BillBoard* b) { return b->initWithFile(filename); });
    if (billboard) {
        billboard->_mode = mode;
    }
    return billboard;
}

BillBoard* BillBoard::create(const std::string& filename, const Rect& rect, Mode mode) {
    BillBoard* billboard =
        initAndAutorelease(new BillBoard(), [&](BillBoard* b) { return b->initWithFile(filename, rect); });
    if (billboard) {
        billboard->_mode = mode;
    }
    return billboard;
}

BillBoard* BillBoard::createWithTexture(Texture2D* texture, Mode mode) {
    BillBoard* billboard =
        initAndAutorelease(new BillBoard(), [&](BillBoard* b) { return b->initWithTexture(texture); });
    if (billboard) {
        billboard->_mode = mode;
    }
    return billboard;
}

Mat4 BillBoard::faceEye(const Mat4& world, const Mat4& view) const {
    const Mat4 eyeWorld = view.getInversed();
    const Vec3 eye(eyeWorld.m[12], eyeWorld.m[13], eyeWorld.m[14]);
    const Vec3 position(world.m[12], world.m[13], world.m[14]);
    const Vec3 cameraUp(eyeWorld.m[4], eyeWorld.m[5], eyeWorld.m[6]);
    Vec3 facing = _mode == Mode::VIEW_POINT_ORIENTED ? eye - position
                                                     : Vec3(eyeWorld.m[8], eyeWorld.m[9], eyeWorld.m[10]);
    if (facing.lengthSquared() < 1e-12f) {
        return world;
    }
    facing.normalize();
    Vec3 right = cameraUp.getCrossed(facing);
    if (right.lengthSquared() < 1e-12f) {
        right = Vec3::UNIT_X;
    }
    right.normalize();
    const Vec3 up = facing.getCrossed(right);
    const float sx = Vec3(world.m[0], world.m[1], world.m[2]).length();
    const float sy = Vec3(world.m[4], world.m[5], world.m[6]).length();
    const float sz = Vec3(world.m[8], world.m[9], world.m[10]).length();
    Mat4 turned;
    const Vec3 columns[3] = {right * sx, up * sy, facing * sz};
    for (int c = 0; c < 3; ++c) {
        turned.m[c * 4 + 0] = columns[c].x;
        turned.m[c * 4 + 1] = columns[c].y;
        turned.m[c * 4 + 2] = columns[c].z;
        turned.m[c * 4 + 3] = 0.0f;
    }
    turned.m[12] = position.x;
    turned.m[13] = position.y;
    turned.m[14] = position.z;
    turned.m[15] = 1.0f;
    return turned;
}

void BillBoard::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    // The node's own transform places the board; the eye turns it. The
    // anchor offset stays in the node's plane.
    const Mat4 world = parentTransform * getNodeToParentTransform();
    const Vec2& anchor = getAnchorPointInPoints();
    Mat4 placed = world;
    Vec3 pivot(anchor.x, anchor.y, 0.0f);
    world.transformPoint(&pivot);
    placed.m[12] = pivot.x;
    placed.m[13] = pivot.y;
    placed.m[14] = pivot.z;
    Mat4 turned = faceEye(placed, visitingViewMatrix());
    Mat4 back;
    Mat4::createTranslation(Vec3(-anchor.x, -anchor.y, 0.0f), &back);
    _billboardTransform = turned * back;
    Node::visit(renderer, _billboardTransform * getNodeToParentTransform().getInversed(), parentFlags);
}

}  // namespace duroz2d

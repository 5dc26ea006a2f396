#include "engine/3d/CameraView.h"

#include "engine/2d/Camera.h"
#include "engine/2d/Director.h"

namespace duroz2d {

Mat4 visitingViewMatrix() {
    if (Camera* camera = Camera::getVisitingCamera()) {
        return camera->getViewMatrix();
    }
    Director* director = Director::getInstance();
    const Size size = director->getWinSize();
    const Vec3 eye(size.width / 2, size.height / 2, director->getZEye());
    Mat4 view;
    Mat4::createLookAt(eye, Vec3(eye.x, eye.y, 0.0f), Vec3::UNIT_Y, &view);
    return view;
}

}  // namespace duroz2d

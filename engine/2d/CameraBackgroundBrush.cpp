// GLEW first: it refuses to follow another GL header.
#include <GL/glew.h>

#include "engine/2d/CameraBackgroundBrush.h"

#include "engine/2d/Camera.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCube.h"

namespace duroz2d {

namespace {

template <class Brush>
Brush* createdBrush() {
    auto* brush = new Brush();
    if (!brush->init()) {
        delete brush;
        return nullptr;
    }
    brush->autorelease();
    return brush;
}

void countDrawnBatch(ptrdiff_t vertices) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer) {
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(vertices);
    }
}

}  // namespace

CameraBackgroundBrush* CameraBackgroundBrush::createNoneBrush() { return createdBrush<CameraBackgroundBrush>(); }

CameraBackgroundDepthBrush* CameraBackgroundBrush::createDepthBrush(float depth) {
    return CameraBackgroundDepthBrush::create(depth);
}

CameraBackgroundColorBrush* CameraBackgroundBrush::createColorBrush(const Color4F& color, float depth) {
    return CameraBackgroundColorBrush::create(color, depth);
}

CameraBackgroundSkyBoxBrush* CameraBackgroundBrush::createSkyboxBrush(
    const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
    const std::string& negative_y, const std::string& positive_z, const std::string& negative_z) {
    return CameraBackgroundSkyBoxBrush::create(positive_x, negative_x, positive_y, negative_y, positive_z,
                                               negative_z);
}

// ---- Depth ----

CameraBackgroundDepthBrush* CameraBackgroundDepthBrush::create(float depth) {
    auto* brush = createdBrush<CameraBackgroundDepthBrush>();
    brush->setDepth(depth);
    return brush;
}

void CameraBackgroundDepthBrush::drawBackground(Camera* camera) {
    GL::depthMask(true);
    GL::clearDepth(_depth);
    GL::clear(GL_DEPTH_BUFFER_BIT);
}

// ---- Colour ----

CameraBackgroundColorBrush* CameraBackgroundColorBrush::create(const Color4F& color, float depth) {
    auto* brush = createdBrush<CameraBackgroundColorBrush>();
    brush->setColor(color);
    brush->setDepth(depth);
    return brush;
}

void CameraBackgroundColorBrush::drawBackground(Camera* camera) {
    GL::depthMask(true);
    GL::clearDepth(_depth);
    GL::clearColor(_color.r, _color.g, _color.b, _color.a);
    GL::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// ---- Sky box ----

namespace {

// The cube's corners seen through the camera's turn alone: the box stays
// around the camera wherever it stands. Each corner's direction samples the
// cube texture.
const char* const kSkyBoxVertexShader = R"(
attribute vec4 a_position;
uniform mat4 u_cameraRotation;
varying vec3 v_direction;
void main() {
    vec4 position = u_cameraRotation * vec4(a_position.xyz, 1.0);
    gl_Position = position.xyww;
    v_direction = a_position.xyz;
}
)";

const char* const kSkyBoxFragmentShader = R"(
uniform samplerCube u_environment;
varying vec3 v_direction;
void main() {
    gl_FragColor = textureCube(u_environment, v_direction);
}
)";

const GLfloat kCubeCorners[8 * 3] = {
    -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1, -1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1,
};

const GLushort kCubeFaces[36] = {
    0, 1, 2, 2, 3, 0,  // front
    1, 5, 6, 6, 2, 1,  // right
    5, 4, 7, 7, 6, 5,  // back
    4, 0, 3, 3, 7, 4,  // left
    3, 2, 6, 6, 7, 3,  // top
    4, 5, 1, 1, 0, 4,  // bottom
};

}  // namespace

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create() {
    return createdBrush<CameraBackgroundSkyBoxBrush>();
}

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create(
    const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
    const std::string& negative_y, const std::string& positive_z, const std::string& negative_z) {
    TextureCube* texture =
        TextureCube::create(positive_x, negative_x, positive_y, negative_y, positive_z, negative_z);
    if (!texture) {
        log("CameraBackgroundSkyBoxBrush: no sky box without its six images");
        return nullptr;
    }
    auto* brush = createdBrush<CameraBackgroundSkyBoxBrush>();
    brush->setTexture(texture);
    return brush;
}

CameraBackgroundSkyBoxBrush::~CameraBackgroundSkyBoxBrush() {
    if (_texture) {
        _texture->release();
    }
    if (_program) {
        _program->release();
    }
}

bool CameraBackgroundSkyBoxBrush::init() { return true; }

bool CameraBackgroundSkyBoxBrush::isValid() { return _actived && _textureValid && _texture; }

void CameraBackgroundSkyBoxBrush::setTexture(TextureCube* texture) {
    assignRetained(_texture, texture);
}

void CameraBackgroundSkyBoxBrush::drawBackground(Camera* camera) {
    if (!camera || !isValid() || !GL::isContextCurrent()) {
        return;
    }
    if (!_program) {
        _program = GLProgram::createWithByteArrays(kSkyBoxVertexShader, kSkyBoxFragmentShader);
        if (!_program) {
            log("CameraBackgroundSkyBoxBrush: the sky box program did not build");
            _actived = false;
            return;
        }
        _program->retain();
    }
    Mat4 rotation = camera->getViewMatrix();
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    const Mat4 cameraRotation = camera->getProjectionMatrix() * rotation;

    _program->use();
    _program->setUniformLocationWithMatrix4fv(_program->getUniformLocation("u_cameraRotation"), cameraRotation.m, 1);
    _program->setUniformLocationWith1i(_program->getUniformLocation("u_environment"), 0);
    GL::bindTextureCube(0, _texture->getName());
    GL::disable(GL_DEPTH_TEST);
    GL::disable(GL_CULL_FACE);
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POSITION);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, false, 0, kCubeCorners);
    GL::drawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, kCubeFaces);
    GL::bindTextureCube(0, 0);
    countDrawnBatch(36);
    // What the camera then draws starts from a cleared depth.
    GL::depthMask(true);
    GL::clearDepth(1.0);
    GL::clear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace duroz2d

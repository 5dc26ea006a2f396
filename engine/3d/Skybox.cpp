#include "engine/3d/Skybox.h"

#include <GL/glew.h>

#include "engine/2d/Camera.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCube.h"

namespace duroz2d {

namespace {

const char* kSkyboxVertex = R"(
attribute vec4 a_position;
varying vec3 v_direction;
void main() {
    v_direction = a_position.xyz;
    vec4 position = CC_MVPMatrix * a_position;
    // On the far plane, whatever the box's size.
    gl_Position = position.xyww;
}
)";

const char* kSkyboxFragment = R"(
uniform samplerCube u_cube;
varying vec3 v_direction;
void main() {
    gl_FragColor = textureCube(u_cube, v_direction);
}
)";

// The cube's twelve triangles, wound to face inwards.
const float kCorners[8][3] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
                              {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
const unsigned short kFaces[36] = {0, 3, 2, 2, 1, 0, 5, 6, 7, 7, 4, 5, 1, 2, 6, 6, 5, 1,
                                   4, 7, 3, 3, 0, 4, 3, 7, 6, 6, 2, 3, 4, 0, 1, 1, 5, 4};

GLProgram* skyboxProgram() {
    const char* key = "duroz.skybox";
    GLProgramCache* cache = GLProgramCache::getInstance();
    if (GLProgram* program = cache->getGLProgram(key)) {
        return program;
    }
    GLProgram* program = GLProgram::createWithByteArrays(kSkyboxVertex, kSkyboxFragment);
    if (program) {
        cache->addGLProgram(program, key);
    }
    return program;
}

}  // namespace

Skybox* Skybox::create() { return initAndAutorelease(new Skybox()); }

Skybox* Skybox::create(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
                       const std::string& negative_y, const std::string& positive_z, const std::string& negative_z) {
    return initAndAutorelease(new Skybox(), [&](Skybox* skybox) {
        return skybox->init(positive_x, negative_x, positive_y, negative_y, positive_z, negative_z);
    });
}

Skybox::~Skybox() { setTexture(nullptr); }

bool Skybox::init() { return Node::init(); }

bool Skybox::init(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
                  const std::string& negative_y, const std::string& positive_z, const std::string& negative_z) {
    TextureCube* texture =
        TextureCube::create(positive_x, negative_x, positive_y, negative_y, positive_z, negative_z);
    if (!texture || !init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

void Skybox::setTexture(TextureCube* texture) { assignRetained(_texture, texture); }

void Skybox::reload() {
    if (_texture) {
        _texture->reloadTexture();
    }
}

void Skybox::draw(Renderer* renderer, const Mat4& /*transform*/, uint32_t flags) {
    Camera* camera = Camera::getVisitingCamera();
    if (!_texture || !camera) {
        return;
    }
    // Around the eye, so it never comes nearer however the camera moves.
    const Mat4 eyeWorld = camera->getNodeToWorldTransform();
    Mat4 eyeTransform;
    Mat4::createTranslation(eyeWorld.m[12], eyeWorld.m[13], eyeWorld.m[14], &eyeTransform);
    _command.init(getGlobalZOrder(), eyeTransform, flags);
    _command.set3D(true);
    _command.setTransparent(false);
    _command.setSkipBatching(true);
    _command.func = [this, eyeTransform]() { execute(eyeTransform); };
    // The command runs on this object when the queue is drawn.
    renderer->retainUntilRendered(this);
    renderer->addCommand(&_command);
}

void Skybox::execute(const Mat4& eyeTransform) {
    GLProgram* program = GL::isContextCurrent() ? skyboxProgram() : nullptr;
    if (!program || !_texture) {
        return;
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    GL::enable(GL_DEPTH_TEST);
    GL::depthFunc(GL_LEQUAL);
    GL::depthMask(false);
    GL::disable(GL_CULL_FACE);
    GL::blendFunc(GL_ONE, GL_ZERO);
    program->use();
    program->setUniformsForBuiltins(eyeTransform);
    program->setUniformLocationWith1i(program->getUniformLocation("u_cube"), 0);
    GL::bindTextureCube(0, _texture->getName());
    GL::enableVertexAttribs(1u << GLProgram::VERTEX_ATTRIB_POSITION);
    GL::vertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, false, 0, kCorners);
    GL::drawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, kFaces);
    GL::bindTextureCube(0, 0);
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(36);
    GL::depthMask(renderer->getDepthTest());
    if (!renderer->getDepthTest()) {
        GL::disable(GL_DEPTH_TEST);
    }
}

}  // namespace duroz2d

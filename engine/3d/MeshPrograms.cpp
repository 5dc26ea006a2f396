#include "engine/3d/MeshPrograms.h"

#include <string>

#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"

namespace duroz2d {

namespace {

const char* kMeshVertex = R"(
attribute vec4 a_position;
#ifdef TEXTURED
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
#endif
#ifdef LIT
attribute vec3 a_normal;
uniform mat4 u_model;
varying vec3 v_normal;
varying vec3 v_worldPosition;
#endif
void main() {
#ifdef TEXTURED
    v_texCoord = a_texCoord;
#endif
#ifdef LIT
    v_normal = mat3(u_model[0].xyz, u_model[1].xyz, u_model[2].xyz) * a_normal;
    v_worldPosition = (u_model * a_position).xyz;
#endif
    gl_Position = CC_MVPMatrix * a_position;
}
)";

const char* kMeshFragment = R"(
uniform vec4 u_color;
#ifdef TEXTURED
varying vec2 v_texCoord;
#endif
#ifdef LIT
varying vec3 v_normal;
varying vec3 v_worldPosition;
uniform vec3 u_ambient;
uniform int u_directionalCount;
uniform vec3 u_directionalDirection[4];
uniform vec3 u_directionalColor[4];
uniform int u_pointCount;
uniform vec3 u_pointPosition[4];
uniform vec3 u_pointColor[4];
uniform float u_pointRangeInverse[4];
#endif
void main() {
    vec4 color = u_color;
#ifdef TEXTURED
    color *= texture2D(CC_Texture0, v_texCoord);
#endif
#ifdef LIT
    vec3 normal = normalize(v_normal);
    vec3 light = u_ambient;
    for (int i = 0; i < 4; ++i) {
        if (i < u_directionalCount) {
            light += u_directionalColor[i] * max(dot(normal, -normalize(u_directionalDirection[i])), 0.0);
        }
        if (i < u_pointCount) {
            vec3 toLight = u_pointPosition[i] - v_worldPosition;
            float fade = clamp(1.0 - length(toLight) * u_pointRangeInverse[i], 0.0, 1.0);
            light += u_pointColor[i] * max(dot(normal, normalize(toLight)), 0.0) * fade;
        }
    }
    color.rgb *= light;
#endif
    gl_FragColor = color;
}
)";

}  // namespace

GLProgram* meshProgram(bool textured, bool lit) {
    const std::string key = std::string("duroz.mesh3d") + (textured ? ".textured" : ".colour") + (lit ? ".lit" : "");
    GLProgramCache* cache = GLProgramCache::getInstance();
    if (GLProgram* program = cache->getGLProgram(key)) {
        return program;
    }
    std::string defines = textured ? "TEXTURED;" : "";
    if (lit) {
        defines += "LIT";
    }
    GLProgram* program = GLProgram::createWithByteArrays(kMeshVertex, kMeshFragment, defines);
    if (program) {
        cache->addGLProgram(program, key);
    }
    return program;
}

void applyMeshUniforms(GLProgram* program, const Vec4& color, const MeshLighting& lighting, const Mat4& model) {
    program->setUniformLocationWith4f(program->getUniformLocation("u_color"), color.x, color.y, color.z, color.w);
    if (!lighting.lit) {
        return;
    }
    program->setUniformLocationWithMatrix4fv(program->getUniformLocation("u_model"), model.m, 1);
    program->setUniformLocationWith3f(program->getUniformLocation("u_ambient"), lighting.ambient.x,
                                      lighting.ambient.y, lighting.ambient.z);
    program->setUniformLocationWith1i(program->getUniformLocation("u_directionalCount"), lighting.directionalCount);
    program->setUniformLocationWith3fv(program->getUniformLocation("u_directionalDirection"),
                                       &lighting.directionalDirection[0].x, MeshLighting::kMaxDirectional);
    program->setUniformLocationWith3fv(program->getUniformLocation("u_directionalColor"),
                                       &lighting.directionalColor[0].x, MeshLighting::kMaxDirectional);
    program->setUniformLocationWith1i(program->getUniformLocation("u_pointCount"), lighting.pointCount);
    program->setUniformLocationWith3fv(program->getUniformLocation("u_pointPosition"), &lighting.pointPosition[0].x,
                                       MeshLighting::kMaxPoint);
    program->setUniformLocationWith3fv(program->getUniformLocation("u_pointColor"), &lighting.pointColor[0].x,
                                       MeshLighting::kMaxPoint);
    program->setUniformLocationWith1fv(program->getUniformLocation("u_pointRangeInverse"), lighting.pointRangeInverse,
                                       MeshLighting::kMaxPoint);
}

void collectMeshLighting(unsigned int lightMask, MeshLighting* lighting) {
    *lighting = MeshLighting();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    for (BaseLight* light : scene->getLights()) {
        if (!light->isEnabled() || (static_cast<unsigned int>(light->getLightFlag()) & lightMask) == 0) {
            continue;
        }
        const Color3B& c = light->getDisplayedColor();
        const Vec3 color = Vec3(c.r, c.g, c.b) * (light->getIntensity() / 255.0f);
        lighting->lit = true;
        switch (light->getLightType()) {
            case LightType::AMBIENT:
                lighting->ambient += color;
                break;
            case LightType::DIRECTIONAL:
                if (lighting->directionalCount < MeshLighting::kMaxDirectional) {
                    const int i = lighting->directionalCount++;
                    lighting->directionalDirection[i] = static_cast<DirectionLight*>(light)->getDirectionInWorld();
                    lighting->directionalColor[i] = color;
                }
                break;
            case LightType::POINT:
            case LightType::SPOT:
                if (lighting->pointCount < MeshLighting::kMaxPoint) {
                    const int i = lighting->pointCount++;
                    const Mat4 world = light->getNodeToWorldTransform();
                    lighting->pointPosition[i] = Vec3(world.m[12], world.m[13], world.m[14]);
                    lighting->pointColor[i] = color;
                    const float range = light->getLightType() == LightType::POINT
                                            ? static_cast<PointLight*>(light)->getRange()
                                            : static_cast<SpotLight*>(light)->getRange();
                    lighting->pointRangeInverse[i] = range > 0.0f ? 1.0f / range : 0.0f;
                }
                break;
        }
    }
}

}  // namespace duroz2d

#include "engine/3d/MeshPrograms.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

#include "engine/2d/Director.h"
#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/platform/OpenGL.h"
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
#ifdef SKIN_BONES
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
uniform vec4 u_matrixPalette[SKIN_BONES * 3];
#endif
void main() {
    vec4 position = a_position;
#ifdef LIT
    vec3 normal = a_normal;
#endif
#ifdef SKIN_BONES
    // The weighted sum of the vertex's bones' transforms, row by row.
    ivec4 slot = ivec4(a_blendIndex) * 3;
    vec4 w = a_blendWeight;
    vec4 row0 = u_matrixPalette[slot.x] * w.x + u_matrixPalette[slot.y] * w.y +
                u_matrixPalette[slot.z] * w.z + u_matrixPalette[slot.w] * w.w;
    vec4 row1 = u_matrixPalette[slot.x + 1] * w.x + u_matrixPalette[slot.y + 1] * w.y +
                u_matrixPalette[slot.z + 1] * w.z + u_matrixPalette[slot.w + 1] * w.w;
    vec4 row2 = u_matrixPalette[slot.x + 2] * w.x + u_matrixPalette[slot.y + 2] * w.y +
                u_matrixPalette[slot.z + 2] * w.z + u_matrixPalette[slot.w + 2] * w.w;
    vec4 p = vec4(a_position.xyz, 1.0);
    position = vec4(dot(row0, p), dot(row1, p), dot(row2, p), 1.0);
#ifdef LIT
    normal = vec3(dot(row0.xyz, a_normal), dot(row1.xyz, a_normal), dot(row2.xyz, a_normal));
#endif
#endif
#ifdef TEXTURED
    v_texCoord = a_texCoord;
#endif
#ifdef LIT
    v_normal = mat3(u_model[0].xyz, u_model[1].xyz, u_model[2].xyz) * normal;
    v_worldPosition = (u_model * position).xyz;
#endif
    gl_Position = CC_MVPMatrix * position;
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
uniform int u_spotCount;
uniform vec3 u_spotPosition[4];
uniform vec3 u_spotDirection[4];
uniform vec3 u_spotColor[4];
uniform float u_spotRangeInverse[4];
uniform float u_spotCosInner[4];
uniform float u_spotCosOuter[4];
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
        if (i < u_spotCount) {
            vec3 toLight = u_spotPosition[i] - v_worldPosition;
            float distance = length(toLight);
            vec3 toward = toLight / max(distance, 0.0001);
            float fade = clamp(1.0 - distance * u_spotRangeInverse[i], 0.0, 1.0);
            float along = dot(-toward, u_spotDirection[i]);
            float edge = max(u_spotCosInner[i] - u_spotCosOuter[i], 0.0001);
            float cone = clamp((along - u_spotCosOuter[i]) / edge, 0.0, 1.0);
            light += u_spotColor[i] * max(dot(normal, toward), 0.0) * fade * cone * cone * (3.0 - 2.0 * cone);
        }
    }
    color.rgb *= light;
#endif
    gl_FragColor = color;
}
)";

void setVec3s(GLProgram* program, const char* name, const Vec3* values, int count) {
    program->setUniformLocationWith3fv(program->getUniformLocation(name), &values[0].x,
                                       static_cast<unsigned int>(count));
}

void setFloats(GLProgram* program, const char* name, const float* values, int count) {
    program->setUniformLocationWith1fv(program->getUniformLocation(name), values, static_cast<unsigned int>(count));
}

Vec3 positionOf(const BaseLight* light) {
    const Mat4 world = light->getNodeToWorldTransform();
    return Vec3(world.m[12], world.m[13], world.m[14]);
}

float inverseOf(float range) { return range > 0.0f ? 1.0f / range : 0.0f; }

void addSpot(const SpotLight* light, const Vec3& color, MeshLighting* lighting) {
    if (lighting->spotCount >= MeshLighting::kMaxSpot) {
        return;
    }
    const int i = lighting->spotCount++;
    lighting->spotPosition[i] = positionOf(light);
    lighting->spotDirection[i] = light->getDirectionInWorld();
    lighting->spotColor[i] = color;
    lighting->spotRangeInverse[i] = inverseOf(light->getRange());
    // Whichever angle is the wider is the outer edge.
    lighting->spotCosInner[i] = std::max(light->getCosInnerAngle(), light->getCosOuterAngle());
    lighting->spotCosOuter[i] = std::min(light->getCosInnerAngle(), light->getCosOuterAngle());
}

}  // namespace

int skinningBoneLimit() {
    if (!GL::isContextCurrent()) {
        return 0;
    }
    GLint components = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    return std::clamp((components / 4 - kSkinningReservedVectors) / 3, 0, kMaxSkinningBones);
}

GLProgram* meshProgram(bool textured, bool lit, bool skinned) {
    const int bones = skinned ? skinningBoneLimit() : 0;
    if (skinned && bones < 1) {
        return nullptr;
    }
    const std::string key = std::string("duroz.mesh3d") + (textured ? ".textured" : ".colour") + (lit ? ".lit" : "") +
                            (skinned ? ".skinned" + std::to_string(bones) : "");
    GLProgramCache* cache = GLProgramCache::getInstance();
    if (GLProgram* program = cache->getGLProgram(key)) {
        return program;
    }
    std::string defines = textured ? "TEXTURED;" : "";
    if (lit) {
        defines += "LIT;";
    }
    if (skinned) {
        defines += "SKIN_BONES " + std::to_string(bones);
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
    setVec3s(program, "u_directionalDirection", lighting.directionalDirection, MeshLighting::kMaxDirectional);
    setVec3s(program, "u_directionalColor", lighting.directionalColor, MeshLighting::kMaxDirectional);
    program->setUniformLocationWith1i(program->getUniformLocation("u_pointCount"), lighting.pointCount);
    setVec3s(program, "u_pointPosition", lighting.pointPosition, MeshLighting::kMaxPoint);
    setVec3s(program, "u_pointColor", lighting.pointColor, MeshLighting::kMaxPoint);
    setFloats(program, "u_pointRangeInverse", lighting.pointRangeInverse, MeshLighting::kMaxPoint);
    program->setUniformLocationWith1i(program->getUniformLocation("u_spotCount"), lighting.spotCount);
    setVec3s(program, "u_spotPosition", lighting.spotPosition, MeshLighting::kMaxSpot);
    setVec3s(program, "u_spotDirection", lighting.spotDirection, MeshLighting::kMaxSpot);
    setVec3s(program, "u_spotColor", lighting.spotColor, MeshLighting::kMaxSpot);
    setFloats(program, "u_spotRangeInverse", lighting.spotRangeInverse, MeshLighting::kMaxSpot);
    setFloats(program, "u_spotCosInner", lighting.spotCosInner, MeshLighting::kMaxSpot);
    setFloats(program, "u_spotCosOuter", lighting.spotCosOuter, MeshLighting::kMaxSpot);
}

bool applyMatrixPalette(GLProgram* program, const std::vector<Vec4>& palette) {
    const Uniform* uniform = program->getUniform("u_matrixPalette");
    if (!uniform || palette.empty() || palette.size() > static_cast<size_t>(uniform->size)) {
        return false;
    }
    program->setUniformLocationWith4fv(uniform->location, &palette[0].x, static_cast<unsigned int>(palette.size()));
    return true;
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
                if (lighting->pointCount < MeshLighting::kMaxPoint) {
                    const int i = lighting->pointCount++;
                    lighting->pointPosition[i] = positionOf(light);
                    lighting->pointColor[i] = color;
                    lighting->pointRangeInverse[i] = inverseOf(static_cast<PointLight*>(light)->getRange());
                }
                break;
            case LightType::SPOT:
                addSpot(static_cast<SpotLight*>(light), color, lighting);
                break;
        }
    }
}

}  // namespace duroz2d

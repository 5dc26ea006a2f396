// bench_skinned_models: a frame of 50 skinned models of 30 bones, each
// playing a looping animation (every bone turns and slides over a second),
// drawn by a perspective camera into a 960 x 640 frame buffer with a depth
// buffer; beside it the floor any engine pays: a plain C++ program on the
// same Assimp import of the same file and the same GL, reading the key
// frames, working out the bones and their palette, and drawing each model
// with a palette-skinning program. Both run on an off-screen GL context of
// the X display (`xvfb-run -a build/bin/bench_skinned_models`), wait for the
// GL to finish each frame, and have their repetitions interleaved; the
// summary gives the engine's frame over the plain one (the goal is 1.2 at
// most) and the pixels each drew, which match when both drew the same
// picture. Mesa's software GL shares the machine with everything else on
// it; LP_NUM_THREADS=0 keeps its drawing on the calling thread, for steadier
// figures on a busy machine.
#include <GL/glew.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BestRunReporter.h"
#include "bench/InterleavedRepetitions.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Animation3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/OpenGL.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/FrameView.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/OffscreenGLContext.h"
#include "tests/support/RenderTarget.h"

namespace {

constexpr int kModels = 50;
constexpr int kBones = 30;
constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;
const char* const kEngineCase = "SkinnedModels/engine";
const char* const kPlainCase = "SkinnedModels/plain";

// Every bone turns a fifth of a radian and slides a little up its parent
// over the second: the strip curls and stretches.
std::string writeModel(const duroz2d::test::TempDir& dir) {
    duroz2d::test::SkinnedModelSpec spec;
    spec.boneNames.clear();
    for (int i = 0; i < kBones; ++i) {
        spec.boneNames.push_back("bone" + std::to_string(i));
        spec.endTurnZ.push_back(0.2f);
        spec.endTranslation.push_back(duroz2d::Vec3(0, i == 0 ? 0.0f : 0.4f, 0));
    }
    spec.boneLength = 0.3f;
    spec.width = 0.6f;
    return dir.write("strip.gltf", duroz2d::test::skinnedGltf(spec));
}

// Where model i stands: ten across, five up.
duroz2d::Vec3 placeOf(int i) { return duroz2d::Vec3(-27.0f + 6.0f * (i % 10), 12.0f * (i / 10), 0.0f); }
float phaseOf(int i) { return 0.02f * static_cast<float>(i); }

duroz2d::Mat4 viewProjection() {
    duroz2d::Mat4 projection;
    duroz2d::Mat4::createPerspective(60, static_cast<float>(kWidth) / kHeight, 1, 1000, &projection);
    duroz2d::Mat4 view;
    duroz2d::Mat4::createLookAt(duroz2d::Vec3(0, 25, 80), duroz2d::Vec3(0, 25, 0), duroz2d::Vec3(0, 1, 0), &view);
    return projection * view;
}

// ---- The engine: sprites playing Animate3D in a scene ----

struct EngineScene {
    std::string error;
    explicit EngineScene(const std::string& model) {
        duroz2d::Director* director = duroz2d::Director::getInstance();
        auto* view = new duroz2d::test::FrameView(kWidth, kHeight);
        view->setDesignResolutionSize(kWidth, kHeight, duroz2d::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        view->release();
        duroz2d::Scene* scene = duroz2d::Scene::create();
        duroz2d::Camera* camera = duroz2d::Camera::createPerspective(60, static_cast<float>(kWidth) / kHeight, 1, 1000);
        camera->setCameraFlag(duroz2d::CameraFlag::USER1);
        camera->setPosition3D(duroz2d::Vec3(0, 25, 80));
        camera->lookAt(duroz2d::Vec3(0, 25, 0));
        scene->addChild(camera);
        duroz2d::Animation3D* animation = duroz2d::Animation3D::create(model);
        for (int i = 0; i < kModels && animation; ++i) {
            duroz2d::Sprite3D* sprite = duroz2d::Sprite3D::create(model);
            if (!sprite) {
                error = "the engine does not read the model";
                return;
            }
            sprite->setPosition3D(placeOf(i));
            sprite->setCameraMask(static_cast<unsigned short>(duroz2d::CameraFlag::USER1));
            scene->addChild(sprite);
            auto* loop = duroz2d::RepeatForever::create(duroz2d::Animate3D::create(animation));
            sprite->runAction(loop);
            loop->step(0.0f);
            loop->step(phaseOf(i));
        }
        if (!animation) {
            error = "the engine reads no animation";
            return;
        }
        director->runWithScene(scene);
        director->stepFrame(0.0f);
    }
};

// ---- The floor: Assimp's scene, the key frames read and drawn by hand ----

const char* kPlainVertex = R"(#version 120
attribute vec3 a_position;
attribute vec4 a_blendWeight;
attribute vec4 a_blendIndex;
uniform mat4 u_mvp;
uniform vec4 u_palette[90];
void main() {
    ivec4 slot = ivec4(a_blendIndex) * 3;
    vec4 w = a_blendWeight;
    vec4 r0 = u_palette[slot.x] * w.x + u_palette[slot.y] * w.y + u_palette[slot.z] * w.z + u_palette[slot.w] * w.w;
    vec4 r1 = u_palette[slot.x + 1] * w.x + u_palette[slot.y + 1] * w.y + u_palette[slot.z + 1] * w.z +
              u_palette[slot.w + 1] * w.w;
    vec4 r2 = u_palette[slot.x + 2] * w.x + u_palette[slot.y + 2] * w.y + u_palette[slot.z + 2] * w.z +
              u_palette[slot.w + 2] * w.w;
    vec4 p = vec4(a_position, 1.0);
    gl_Position = u_mvp * vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
}
)";
const char* kPlainFragment = R"(#version 120
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";

GLuint compiled(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

// The two keys around the time, and how far between them it lies.
template <class Key>
float between(const Key* keys, unsigned int count, double ticks, const Key** before, const Key** after) {
    size_t at = 0;
    while (at + 1 < count && keys[at + 1].mTime <= ticks) {
        ++at;
    }
    *before = &keys[at];
    *after = &keys[std::min<size_t>(at + 1, count - 1)];
    const double span = (*after)->mTime - (*before)->mTime;
    return span > 0 ? std::clamp(static_cast<float>((ticks - (*before)->mTime) / span), 0.0f, 1.0f) : 0.0f;
}

struct PlainScene {
    std::string error;
    Assimp::Importer importer;
    const aiScene* scene = nullptr;
    const aiMesh* mesh = nullptr;
    const aiAnimation* animation = nullptr;
    GLuint program = 0;
    GLuint buffers[2] = {};
    GLint mvpAt = -1, paletteAt = -1, colorAt = -1;
    std::vector<const aiNode*> boneNodes;
    std::vector<const aiNodeAnim*> channels;  // by bone
    std::map<const aiNode*, aiMatrix4x4> pose;
    std::vector<float> palette;
    float time = 0.0f;

    explicit PlainScene(const std::string& model) {
        scene = importer.ReadFile(model, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                             aiProcess_LimitBoneWeights);
        if (!scene || scene->mNumMeshes == 0 || scene->mNumAnimations == 0) {
            error = "Assimp does not read the model";
            return;
        }
        mesh = scene->mMeshes[0];
        animation = scene->mAnimations[0];
        for (unsigned int b = 0; b < mesh->mNumBones; ++b) {
            boneNodes.push_back(scene->mRootNode->FindNode(mesh->mBones[b]->mName));
            const aiNodeAnim* channel = nullptr;
            for (unsigned int c = 0; c < animation->mNumChannels; ++c) {
                channel = animation->mChannels[c]->mNodeName == mesh->mBones[b]->mName ? animation->mChannels[c]
                                                                                       : channel;
            }
            channels.push_back(channel);
        }
        upload();
        program = glCreateProgram();
        glAttachShader(program, compiled(GL_VERTEX_SHADER, kPlainVertex));
        glAttachShader(program, compiled(GL_FRAGMENT_SHADER, kPlainFragment));
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_blendWeight");
        glBindAttribLocation(program, 2, "a_blendIndex");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            error = "the plain program does not link";
        }
        mvpAt = glGetUniformLocation(program, "u_mvp");
        paletteAt = glGetUniformLocation(program, "u_palette");
        colorAt = glGetUniformLocation(program, "u_color");
    }

    // Positions, weights and slots interleaved in a buffer; the triangles
    // in another.
    void upload() {
        std::vector<float> vertices(size_t(mesh->mNumVertices) * 11, 0.0f);
        for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
            vertices[v * 11] = mesh->mVertices[v].x;
            vertices[v * 11 + 1] = mesh->mVertices[v].y;
            vertices[v * 11 + 2] = mesh->mVertices[v].z;
        }
        std::vector<int> used(mesh->mNumVertices, 0);
        for (unsigned int b = 0; b < mesh->mNumBones; ++b) {
            for (unsigned int w = 0; w < mesh->mBones[b]->mNumWeights; ++w) {
                const aiVertexWeight& weight = mesh->mBones[b]->mWeights[w];
                const int k = used[weight.mVertexId]++;
                if (k < 4) {
                    vertices[weight.mVertexId * 11 + 3 + k] = weight.mWeight;
                    vertices[weight.mVertexId * 11 + 7 + k] = static_cast<float>(b);
                }
            }
        }
        std::vector<unsigned int> indices;
        for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
            indices.insert(indices.end(), mesh->mFaces[f].mIndices, mesh->mFaces[f].mIndices + 3);
        }
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);
        // The engine draws from client memory: no buffer stays bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    // Each node's place in the model at the time: its keys read where the
    // animation moves it, its own transform elsewhere.
    void poseAt(const aiNode* node, const aiMatrix4x4& parent, double ticks) {
        aiMatrix4x4 local = node->mTransformation;
        for (size_t b = 0; b < boneNodes.size(); ++b) {
            const aiNodeAnim* channel = channels[b];
            if (boneNodes[b] != node || !channel) {
                continue;
            }
            const aiVectorKey* t0 = nullptr;
            const aiVectorKey* t1 = nullptr;
            const float ft = between(channel->mPositionKeys, channel->mNumPositionKeys, ticks, &t0, &t1);
            const aiVector3D translation = t0->mValue + (t1->mValue - t0->mValue) * ft;
            const aiQuatKey* r0 = nullptr;
            const aiQuatKey* r1 = nullptr;
            const float fr = between(channel->mRotationKeys, channel->mNumRotationKeys, ticks, &r0, &r1);
            aiQuaternion rotation;
            aiQuaternion::Interpolate(rotation, r0->mValue, r1->mValue, fr);
            local = aiMatrix4x4(aiVector3D(1, 1, 1), rotation, translation);
        }
        const aiMatrix4x4 global = parent * local;
        pose[node] = global;
        for (unsigned int c = 0; c < node->mNumChildren; ++c) {
            poseAt(node->mChildren[c], global, ticks);
        }
    }

    void drawModel(const duroz2d::Mat4& viewProjection, int i) {
        const double seconds = std::fmod(time + phaseOf(i), animation->mDuration / animation->mTicksPerSecond);
        poseAt(scene->mRootNode, aiMatrix4x4(), seconds * animation->mTicksPerSecond);
        palette.resize(size_t(mesh->mNumBones) * 12);
        for (unsigned int b = 0; b < mesh->mNumBones; ++b) {
            const aiMatrix4x4 m = pose[boneNodes[b]] * mesh->mBones[b]->mOffsetMatrix;
            const float rows[12] = {m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3, m.c4};
            std::copy(rows, rows + 12, palette.begin() + b * 12);
        }
        duroz2d::Mat4 model;
        duroz2d::Mat4::createTranslation(placeOf(i), &model);
        const duroz2d::Mat4 mvp = viewProjection * model;
        glUniformMatrix4fv(mvpAt, 1, GL_FALSE, mvp.m);
        glUniform4fv(paletteAt, static_cast<GLsizei>(mesh->mNumBones * 3), palette.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->mNumFaces * 3), GL_UNSIGNED_INT, nullptr);
    }

    void frame(const duroz2d::Mat4& viewProjection) {
        time += kFrame;
        // Every state it draws with is its own: the engine's frames leave
        // theirs behind.
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glUseProgram(program);
        glUniform4f(colorAt, 1, 1, 1, 1);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
        }
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 44, nullptr);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 44, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 44, reinterpret_cast<void*>(28));
        for (int i = 0; i < kModels; ++i) {
            drawModel(viewProjection, i);
        }
        for (GLuint a = 0; a < 3; ++a) {
            glDisableVertexAttribArray(a);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glDisable(GL_CULL_FACE);
    }
};

void runEngine(benchmark::State& state, EngineScene& scene) {
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    duroz2d::Director* director = duroz2d::Director::getInstance();
    for (auto _ : state) {
        director->stepFrame(kFrame);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}

void runPlain(benchmark::State& state, PlainScene& scene) {
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    const duroz2d::Mat4 camera = viewProjection();
    for (auto _ : state) {
        scene.frame(camera);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}

// The pixels a frame lit, so that the summary can show both sides drew
// the same picture.
long litPixels() {
    std::vector<unsigned char> rgba(size_t(kWidth) * kHeight * 4);
    duroz2d::GL::readPixels(0, 0, kWidth, kHeight, rgba.data());
    long lit = 0;
    for (size_t at = 0; at < rgba.size(); at += 4) {
        lit += rgba[at] > 0 ? 1 : 0;
    }
    return lit;
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::test::OffscreenGLContext context;
    if (!context.available() || !duroz2d::GL::isContextCurrent()) {
        std::fprintf(stderr, "bench_skinned_models: no GL context on this display (run it under xvfb-run)\n");
        return 1;
    }
    duroz2d::test::RenderTarget target(kWidth, kHeight);
    const GLuint depth = duroz2d::GL::attachDepthStencilBuffer(kWidth, kHeight, GL_DEPTH24_STENCIL8);
    if (!target.valid() || !depth) {
        std::fprintf(stderr, "bench_skinned_models: no frame buffer with depth on this context\n");
        return 1;
    }
    duroz2d::test::TempDir dir;
    const std::string model = writeModel(dir);
    auto engine = std::make_unique<EngineScene>(model);
    auto plain = std::make_unique<PlainScene>(model);
    duroz2d::Director::getInstance()->stepFrame(kFrame);
    const long engineLit = litPixels();
    plain->frame(viewProjection());
    const long plainLit = litPixels();
    benchmark::RegisterBenchmark(kEngineCase, [&engine](benchmark::State& state) { runEngine(state, *engine); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kPlainCase, [&plain](benchmark::State& state) { runPlain(state, *plain); })
        ->Unit(benchmark::kMillisecond);
    if (!duroz2d::bench::initializeInterleavedRepetitions(argc, argv, 8)) {
        return 1;
    }
    duroz2d::bench::BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double engineMs = reporter.bestNanoseconds(kEngineCase) / 1e6;
    const double plainMs = reporter.bestNanoseconds(kPlainCase) / 1e6;
    if (engineMs > 0 && plainMs > 0) {
        std::printf("%d skinned models of %d bones, ms a frame: engine %.3f, plain Assimp and GL %.3f, "
                    "engine/plain = %.2f (goal 1.2 at most)\n",
                    kModels, kBones, engineMs, plainMs, engineMs / plainMs);
    }
    std::printf("pixels drawn in a frame: engine %ld, plain %ld\n", engineLit, plainLit);
    plain.reset();
    engine.reset();
    duroz2d::Director::getInstance()->end();
    duroz2d::Director::getInstance()->mainLoop();
    duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
    duroz2d::GL::deleteRenderbuffer(depth);
    return 0;
}

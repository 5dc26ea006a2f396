#pragma once
// What both model harnesses hold a read model to: within the limits it was
// read under, every index inside its array, skins that name bones of the
// skeleton, parents before their children, key frames in time order within
// their animation; and a skeleton made of it poses, skins and animates.
#include <algorithm>
#include <cmath>

#include "engine/3d/Animation3D.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/ModelImport.h"
#include "engine/3d/ModelReader.h"
#include "engine/3d/Skeleton3D.h"
#include "tests/fuzz/FuzzSupport.h"

namespace duroz2d {
namespace fuzz {

// The harnesses' limits: small, so that inputs reach past each.
inline ModelLimits smallModelLimits() {
    ModelLimits limits;
    limits.maxFileBytes = 8192;
    limits.maxVertices = 256;
    limits.maxIndices = 768;
    limits.maxBones = 16;
    limits.maxAnimationKeys = 64;
    limits.maxImportSeconds = 3;
    return limits;
}

template <class Value>
void checkKeys(const std::vector<float>& times, const std::vector<Value>& values, float duration) {
    if (times.size() != values.size()) {
        fail("%zu key times for %zu values", times.size(), values.size());
    }
    for (size_t i = 0; i < times.size(); ++i) {
        if (!(times[i] >= 0.0f && times[i] <= duration) || (i > 0 && times[i] < times[i - 1])) {
            fail("key %zu at %g of an animation of %g seconds", i, static_cast<double>(times[i]),
                 static_cast<double>(duration));
        }
    }
}

inline void checkMesh(const ModelMeshData& mesh, size_t bones, size_t* vertexTotal, size_t* indexTotal) {
    const size_t stride = size_t(mesh.vertexSizeInFloats);
    if (stride < 3 || mesh.vertices.size() % stride != 0 || mesh.indices.size() % 3 != 0) {
        fail("mesh \"%s\": %zu floats in vertices of %zu, %zu indices", mesh.name.c_str(), mesh.vertices.size(),
             stride, mesh.indices.size());
    }
    const size_t count = mesh.vertices.size() / stride;
    *vertexTotal += count;
    *indexTotal += mesh.indices.size();
    for (unsigned int index : mesh.indices) {
        if (index >= count) {
            fail("mesh \"%s\": index %u of %zu vertices", mesh.name.c_str(), index, count);
        }
    }
    if (mesh.skinBones.size() != mesh.inverseBindPoses.size()) {
        fail("mesh \"%s\": %zu skin slots, %zu bind poses", mesh.name.c_str(), mesh.skinBones.size(),
             mesh.inverseBindPoses.size());
    }
    for (int bone : mesh.skinBones) {
        if (bone < 0 || size_t(bone) >= bones) {
            fail("mesh \"%s\": a skin slot names bone %d of %zu", mesh.name.c_str(), bone, bones);
        }
    }
    if (mesh.skinBones.empty()) {
        for (size_t at = 0; at < mesh.vertices.size(); at += stride) {
            const float x = mesh.vertices[at];
            if (x == x && (x < mesh.min.x || x > mesh.max.x)) {
                fail("mesh \"%s\": a vertex outside its box", mesh.name.c_str());
            }
        }
        return;
    }
    for (size_t at = stride - 8; at < mesh.vertices.size(); at += stride) {
        for (size_t k = 0; k < 4; ++k) {
            const float weight = mesh.vertices[at + k];
            const float slot = mesh.vertices[at + 4 + k];
            if (!(weight >= 0.0f && weight <= 1.0001f) || !(slot >= 0.0f && slot < float(mesh.skinBones.size()))) {
                fail("mesh \"%s\": weight %g on slot %g of %zu", mesh.name.c_str(), static_cast<double>(weight),
                     static_cast<double>(slot), mesh.skinBones.size());
            }
        }
    }
}

// Poses the model's skeleton by each animation at its start, middle and
// end, and skins every skinned mesh there.
inline void animate(const ModelData& model) {
    Skeleton3D* skeleton = Skeleton3D::create(model.bones);
    std::vector<MeshSkin*> skins;
    for (const ModelMeshData& mesh : model.meshes) {
        if (!mesh.skinBones.empty()) {
            MeshSkin* skin = MeshSkin::create(skeleton, mesh.skinBones, mesh.inverseBindPoses);
            if (!skin) {
                fail("mesh \"%s\": no skin from its slots", mesh.name.c_str());
            }
            skins.push_back(skin);
        }
    }
    for (const Animation3DData& animation : model.animations) {
        for (float along : {0.0f, 0.5f, 1.0f}) {
            for (const Animation3DCurveData& curve : animation.curves) {
                Bone3D* bone = skeleton->getBoneByName(curve.boneName);
                const Animation3D::Pose pose =
                    Animation3D::evaluate(curve, along * animation.duration, Animate3DQuality::QUALITY_HIGH);
                if (bone) {
                    bone->setAnimationValue(pose.hasTranslation ? &pose.translation : nullptr,
                                            pose.hasRotation ? &pose.rotation : nullptr,
                                            pose.hasScale ? &pose.scale : nullptr, &animation, 1.0f);
                }
            }
            skeleton->updateBoneMatrix();
            for (MeshSkin* skin : skins) {
                skin->getMatrixPalette();
            }
        }
    }
    drainAutoreleasePool();
}

inline void checkModel(const ModelData& model, const ModelLimits& limits) {
    size_t vertexTotal = 0;
    size_t indexTotal = 0;
    for (const ModelMeshData& mesh : model.meshes) {
        checkMesh(mesh, model.bones.size(), &vertexTotal, &indexTotal);
    }
    if (vertexTotal > limits.maxVertices || indexTotal > limits.maxIndices || model.triangles.size() != indexTotal) {
        fail("%zu vertices, %zu indices, %zu triangle corners", vertexTotal, indexTotal, model.triangles.size());
    }
    if (model.bones.size() > limits.maxBones) {
        fail("%zu bones passed the bound", model.bones.size());
    }
    for (size_t i = 0; i < model.bones.size(); ++i) {
        if (model.bones[i].parent >= static_cast<int>(i)) {
            fail("bone %zu has parent %d", i, model.bones[i].parent);
        }
    }
    size_t keys = 0;
    for (const Animation3DData& animation : model.animations) {
        if (!std::isfinite(animation.duration) || animation.duration < 0.0f) {
            fail("an animation of %g seconds", static_cast<double>(animation.duration));
        }
        for (const Animation3DCurveData& curve : animation.curves) {
            checkKeys(curve.translationTimes, curve.translations, animation.duration);
            checkKeys(curve.rotationTimes, curve.rotations, animation.duration);
            checkKeys(curve.scaleTimes, curve.scales, animation.duration);
            keys += curve.translationTimes.size() + curve.rotationTimes.size() + curve.scaleTimes.size();
        }
    }
    if (keys > limits.maxAnimationKeys) {
        fail("%zu key frames passed the bound", keys);
    }
    animate(model);
}

// Reads the model at `path` under the small limits and checks what reads;
// a refusal must give its reason.
inline void readAndCheckModel(const std::string& path) {
    // Without the importer every model is refused with its reason, and the
    // harness would pass on nothing.
    if (!modelImporter().import) {
        fail("the model importer does not open: %s", modelImporter().error.c_str());
    }
    const ModelLimits limits = smallModelLimits();
    ModelData model;
    std::string error;
    if (!loadModel(path, &model, &error, limits)) {
        if (error.empty()) {
            fail("a refused model gives no reason");
        }
        return;
    }
    checkModel(model, limits);
}

}  // namespace fuzz
}  // namespace duroz2d

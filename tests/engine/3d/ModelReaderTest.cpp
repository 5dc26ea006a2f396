#include <gtest/gtest.h>

#include <string>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/ModelReader.h"
#include "engine/renderer/GLProgram.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MathAssertions.h"
#include "tests/support/ModelFixtures.h"

namespace duroz2d {
namespace test {
namespace {

const char* kQuadWithPolygon =
    "# a quad and a pentagon, in two groups\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\n"
    "g quad\nf 1/1/1 2/2/1 3/3/1 4/4/1\n"
    "g pentagon\nf 1 2 5 3 4\n";

struct LoadedModel {
    bool ok = false;
    std::string error;
    ModelData model;
};

LoadedModel load(const std::string& path, const ModelLimits& limits = ModelLimits()) {
    LoadedModel loaded;
    loaded.ok = loadModel(path, &loaded.model, &loaded.error, limits);
    return loaded;
}

LoadedModel loadText(const TempDir& dir, const std::string& name, const std::string& text,
                     const ModelLimits& limits = ModelLimits()) {
    return load(dir.write(name, text), limits);
}

TEST(ModelReader, WavefrontGroupsBecomeMeshesWithTheFileLayout) {
    TempDir dir;
    LoadedModel loaded = loadText(dir, "shapes.obj", kQuadWithPolygon);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(loaded.model.meshes.size(), 2u);
    const ModelMeshData& quad = loaded.model.meshes[0];
    EXPECT_EQ(quad.name, "quad");
    // position, normal, texture coordinates
    ASSERT_EQ(quad.attribs.size(), 3u);
    EXPECT_EQ(quad.attribs[0].vertexAttrib, GLProgram::VERTEX_ATTRIB_POSITION);
    EXPECT_EQ(quad.attribs[1].vertexAttrib, GLProgram::VERTEX_ATTRIB_NORMAL);
    EXPECT_EQ(quad.attribs[2].vertexAttrib, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    EXPECT_EQ(quad.attribs[2].size, 2);
    EXPECT_EQ(quad.attribs[2].attribSizeBytes, 8);
    EXPECT_EQ(quad.vertexSizeInFloats, 8);
    EXPECT_EQ(quad.indices.size(), 6u);  // two triangles
    EXPECT_EQ(quad.vertices.size(), 4u * 8u);
    // Texture v runs down from the image's top row: the vertex at v = 0 of
    // the file is at 1.
    for (size_t at = 0; at < quad.vertices.size(); at += 8) {
        EXPECT_FLOAT_EQ(quad.vertices[at + 7], 1.0f - quad.vertices[at + 1]) << at;
    }
    EXPECT_TRUE(quad.skinBones.empty());
    EXPECT_PRED_FORMAT3(vec3Near, quad.min, Vec3(0, 0, 0), 1e-6f);
    EXPECT_PRED_FORMAT3(vec3Near, quad.max, Vec3(1, 1, 0), 1e-6f);

    const ModelMeshData& pentagon = loaded.model.meshes[1];
    // No normals or texture coordinates named: positions only.
    EXPECT_EQ(pentagon.attribs.size(), 1u);
    EXPECT_EQ(pentagon.vertexSizeInFloats, 3);
    EXPECT_EQ(pentagon.indices.size(), 9u);  // three triangles
    EXPECT_PRED_FORMAT3(vec3Near, pentagon.max, Vec3(2, 1, 0), 1e-6f);
    // Every triangle of the file, mesh by mesh.
    ASSERT_EQ(loaded.model.triangles.size(), 15u);
    EXPECT_TRUE(loaded.model.bones.empty());
    EXPECT_TRUE(loaded.model.animations.empty());
}

TEST(ModelReader, NegativeWavefrontIndicesCountBackFromTheLastVertex) {
    TempDir dir;
    LoadedModel loaded = loadText(dir, "t.obj", "v 0 0 0\nv 3 0 0\nv 0 4 0\nf -3 -2 -1\n");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(loaded.model.triangles.size(), 3u);
    EXPECT_PRED_FORMAT3(vec3Near, loaded.model.meshes[0].max, Vec3(3, 4, 0), 1e-6f);
}

TEST(ModelReader, BadFilesAreRefusedWithAReason) {
    TempDir dir;
    LogCapture logs;
    ModelLimits tight;
    tight.maxVertices = 4;
    ModelLimits small;
    small.maxFileBytes = 32;
    const std::string fiveVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 2 0\nf 1 2 3\nf 2 4 5\n";
    const struct {
        const char* name;
        const char* file;
        std::string text;
        ModelLimits limits;
        const char* reason;
    } cases[] = {
        {"index past the vertices", "a.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", {}, ""},
        {"negative index before the first", "b.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", {}, ""},
        {"normal index past the normals", "c.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n", {},
         "face vertex 2 names no vertex"},
        {"a face read on after a broken one", "l.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 2 0 0\nf\xe3/2/1 3/3/1\ng five\nf -5 -4 -1\n",
         {}, ""},
        {"a line past the vertices", "m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nl 1 \\\n 4\n", {}, "names no vertex"},
        {"zero index", "d.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", {}, ""},
        {"no faces", "e.obj", "v 0 0 0\n", {}, ""},
        {"not a model", "f.gltf", "\x89PNG\r\n", {}, ""},
        {"a broken glTF", "g.gltf", "{\"asset\":{\"version\":\"2.0\"},\"meshes\":[{\"primitives\":[{}]}]", {}, ""},
        {"another format", "h.c3b", "C3B", {}, "only glTF"},
        {"an empty file", "i.obj", "", {}, "missing or empty"},
        {"more vertices than the bound", "j.obj", fiveVertices, tight, "more than 4 vertices"},
        {"a file larger than the bound", "k.obj", fiveVertices, small, "larger than 32 bytes"},
    };
    for (const auto& c : cases) {
        LoadedModel loaded = loadText(dir, c.file, c.text, c.limits);
        EXPECT_FALSE(loaded.ok) << c.name;
        EXPECT_FALSE(loaded.error.empty()) << c.name;
        EXPECT_NE(loaded.error.find(c.reason), std::string::npos) << c.name << ": " << loaded.error;
    }
    EXPECT_FALSE(load(dir.path() + "missing.obj").ok);
}

TEST(ModelReader, MaterialsGiveTheDiffuseMapAndColourInsideTheModelFolder) {
    TempDir dir;
    dir.write("box.mtl", "newmtl red\nKd 1 0 0\nmap_Kd skin.png\nnewmtl away\nKd 0 1 0\nmap_Kd ../../etc/x.png\n");
    LogCapture logs;
    LoadedModel loaded = loadText(dir, "box.obj",
                                  "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n"
                                  "o a\nusemtl red\nf 1/1 2/1 3/1\no b\nusemtl away\nf 1/1 2/1 3/1\n");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(loaded.model.meshes.size(), 2u);
    EXPECT_EQ(loaded.model.meshes[0].diffuseTexture, dir.path() + "skin.png");
    EXPECT_FLOAT_EQ(loaded.model.meshes[0].diffuseColor.r, 1.0f);
    EXPECT_FLOAT_EQ(loaded.model.meshes[0].diffuseColor.g, 0.0f);
    // A map outside the model's folder and the resource folders is refused.
    EXPECT_EQ(loaded.model.meshes[1].diffuseTexture, "");
    EXPECT_TRUE(logs.contains("leaves the resource folders"));
}

TEST(ModelReader, AMissingOrOutsideMaterialFileLeavesTheModelWhite) {
    TempDir dir;
    LogCapture logs;
    for (const char* library : {"gone.mtl", "../../../../etc/passwd.mtl"}) {
        LoadedModel loaded = loadText(
            dir, "m.obj", std::string("mtllib ") + library + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl x\nf 1 2 3\n");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        EXPECT_FLOAT_EQ(loaded.model.meshes[0].diffuseColor.g, 1.0f) << library;
        EXPECT_EQ(loaded.model.meshes[0].diffuseTexture, "") << library;
    }
    EXPECT_TRUE(logs.contains("gone.mtl"));
    EXPECT_TRUE(logs.contains("leaves the resource folders"));
}

// Every format read gives the same triangle.
TEST(ModelReader, EveryFormatGivesItsMeshes) {
    TempDir dir;
    SkinnedModelSpec strip;
    strip.boneNames = {"only"};
    const GltfParts parts = skinnedGltfParts(strip, "strip.bin");
    dir.write("strip.bin", parts.buffer);
    const struct {
        const char* file;
        std::string bytes;
        size_t triangles;
    } cases[] = {
        {"tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 1},
        {"tri.dae", triangleCollada(), 1},
        {"tri.fbx", triangleFbx(), 1},
        {"embedded.gltf", skinnedGltf(strip), 2},
        {"apart.gltf", parts.json, 2},
        {"strip.glb", skinnedGlb(strip), 2},
    };
    for (const auto& c : cases) {
        LoadedModel loaded = loadText(dir, c.file, c.bytes);
        ASSERT_TRUE(loaded.ok) << c.file << ": " << loaded.error;
        ASSERT_EQ(loaded.model.triangles.size(), c.triangles * 3) << c.file;
        EXPECT_PRED_FORMAT3(vec3Near, loaded.model.meshes[0].max - loaded.model.meshes[0].min, Vec3(1, 1, 0), 1e-5f)
            << c.file;
    }
}

TEST(ModelReader, ASkinnedGltfGivesItsSkeletonSkinAndAnimation) {
    TempDir dir;
    SkinnedModelSpec spec;
    spec.boneNames = {"hip", "spine", "head"};
    spec.duration = 2.0f;
    spec.endTranslation = {Vec3(0, 0, 0), Vec3(3, 1, 0)};
    spec.endTurnZ = {1.0f};
    spec.moreAnimations = {"again"};
    LoadedModel loaded = loadText(dir, "rig.gltf", skinnedGltf(spec));
    ASSERT_TRUE(loaded.ok) << loaded.error;
    const ModelData& model = loaded.model;
    ASSERT_EQ(model.bones.size(), 3u);
    EXPECT_EQ(model.bones[0].name, "hip");
    EXPECT_EQ(model.bones[0].parent, -1);
    EXPECT_EQ(model.bones[1].name, "spine");
    EXPECT_EQ(model.bones[1].parent, 0);
    EXPECT_EQ(model.bones[2].parent, 1);
    EXPECT_PRED_FORMAT3(vec3Near, model.bones[2].translation, Vec3(0, 1, 0), 1e-6f);

    ASSERT_EQ(model.meshes.size(), 1u);
    const ModelMeshData& strip = model.meshes[0];
    ASSERT_EQ(strip.skinBones.size(), 3u);
    ASSERT_EQ(strip.inverseBindPoses.size(), 3u);
    // position, normal, four weights, four slots
    EXPECT_EQ(strip.vertexSizeInFloats, 3 + 3 + 4 + 4);
    EXPECT_EQ(strip.attribs.back().vertexAttrib, GLProgram::VERTEX_ATTRIB_BLEND_INDEX);
    // Unposed, the strip stands where its file has it: 3 high.
    EXPECT_PRED_FORMAT3(vec3Near, strip.max, Vec3(0.5f, 3, 0), 1e-5f);
    for (size_t at = 0; at < strip.vertices.size(); at += 14) {
        EXPECT_FLOAT_EQ(strip.vertices[at + 6], 1.0f);  // one bone a vertex, fully
        const int bone = strip.skinBones[size_t(strip.vertices[at + 10])];
        EXPECT_EQ(bone, std::min(int(strip.vertices[at + 1] + 0.5f), 2)) << "at height " << strip.vertices[at + 1];
    }

    ASSERT_EQ(model.animations.size(), 2u);
    const Animation3DData& move = model.animations[0];
    EXPECT_EQ(move.name, "move");
    EXPECT_FLOAT_EQ(move.duration, 2.0f);
    EXPECT_EQ(findAnimation(model, ""), &model.animations[0]);
    EXPECT_EQ(findAnimation(model, "again"), &model.animations[1]);
    EXPECT_EQ(findAnimation(model, "none"), nullptr);
    const Animation3DCurveData* spine = nullptr;
    for (const Animation3DCurveData& curve : move.curves) {
        spine = curve.boneName == "spine" ? &curve : spine;
    }
    ASSERT_NE(spine, nullptr);
    ASSERT_EQ(spine->translationTimes.size(), 2u);
    EXPECT_FLOAT_EQ(spine->translationTimes[1], 2.0f);
    EXPECT_PRED_FORMAT3(vec3Near, spine->translations[1], Vec3(3, 1, 0), 1e-6f);
}

// A buffer that a glTF names outside its folder is never opened.
TEST(ModelReader, FilesAModelNamesStayInsideItsFolders) {
    TempDir outside;
    TempDir dir;
    SkinnedModelSpec spec;
    // Both folders lie side by side in the temporary directory.
    const std::string& away = outside.path();
    const std::string sibling = away.substr(away.rfind('/', away.size() - 2) + 1);
    const GltfParts parts = skinnedGltfParts(spec, "../" + sibling + "strip.bin");
    outside.write("strip.bin", parts.buffer);
    LogCapture logs;
    for (const std::string& json : {parts.json, skinnedGltfParts(spec, outside.path() + "strip.bin").json}) {
        LoadedModel loaded = loadText(dir, "away.gltf", json);
        EXPECT_FALSE(loaded.ok);
    }
    EXPECT_TRUE(logs.contains("leaves the resource folders"));
}

TEST(ModelReader, ItsFilesTogetherStayWithinTheByteBound) {
    TempDir dir;
    SkinnedModelSpec spec;
    const GltfParts parts = skinnedGltfParts(spec, "strip.bin");
    dir.write("strip.bin", parts.buffer);
    ModelLimits limits;
    limits.maxFileBytes = parts.json.size() + parts.buffer.size() - 1;
    LoadedModel loaded = loadText(dir, "apart.gltf", parts.json, limits);
    EXPECT_FALSE(loaded.ok);
    EXPECT_NE(loaded.error.find("more than"), std::string::npos) << loaded.error;
    limits.maxFileBytes += 1;
    EXPECT_TRUE(loadText(dir, "apart.gltf", parts.json, limits).ok);
}

TEST(Bundle3D, LoadsModelsAndRefusesTheRest) {
    TempDir dir;
    const std::string obj = dir.write("t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\n");
    const std::string other = dir.write("t.c3b", "C3B");
    SkinnedModelSpec spec;
    spec.endTurnZ = {1.0f};
    const std::string rig = dir.write("rig.gltf", skinnedGltf(spec));
    LogCapture logs;
    Bundle3D bundle;
    EXPECT_TRUE(bundle.load(obj));
    EXPECT_FALSE(bundle.load(other));
    EXPECT_FALSE(bundle.load(dir.path() + "missing.obj"));
    const std::vector<Vec3> triangles = Bundle3D::getTrianglesList(obj);
    ASSERT_EQ(triangles.size(), 6u);
    EXPECT_TRUE(Bundle3D::getTrianglesList(other).empty());
    Animation3DData animation;
    EXPECT_FALSE(bundle.loadAnimationData("", &animation));
    ASSERT_TRUE(bundle.load(rig));
    EXPECT_TRUE(bundle.loadAnimationData("", &animation));
    EXPECT_EQ(animation.name, "move");
    EXPECT_FALSE(bundle.loadAnimationData("walk", &animation));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <string>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/ObjModel.h"
#include "engine/renderer/GLProgram.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MathAssertions.h"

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

struct ParsedModel {
    bool ok = false;
    std::string error;
    ObjModelData model;
};

ParsedModel parse(const std::string& text, const std::string& folder = "") {
    ParsedModel parsed;
    parsed.ok = parseObjModel(text, folder, &parsed.model, &parsed.error);
    return parsed;
}

TEST(ObjModel, GroupsBecomeMeshesWithTheFileLayout) {
    ParsedModel parsed = parse(kQuadWithPolygon);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.model.meshes.size(), 2u);
    const ObjMeshData& quad = parsed.model.meshes[0];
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
    // Texture v runs down from the image's top row.
    EXPECT_FLOAT_EQ(quad.vertices[7], 1.0f);
    EXPECT_PRED_FORMAT3(vec3Near, quad.min, Vec3(0, 0, 0), 1e-6f);
    EXPECT_PRED_FORMAT3(vec3Near, quad.max, Vec3(1, 1, 0), 1e-6f);

    const ObjMeshData& pentagon = parsed.model.meshes[1];
    // No normals or texture coordinates named: positions only.
    EXPECT_EQ(pentagon.attribs.size(), 1u);
    EXPECT_EQ(pentagon.vertexSizeInFloats, 3);
    EXPECT_EQ(pentagon.indices.size(), 9u);  // three triangles
    EXPECT_PRED_FORMAT3(vec3Near, pentagon.max, Vec3(2, 1, 0), 1e-6f);
    // Every triangle of the file, in order.
    ASSERT_EQ(parsed.model.triangles.size(), 15u);
    EXPECT_PRED_FORMAT3(vec3Near, parsed.model.triangles[0], Vec3(0, 0, 0), 1e-6f);
    EXPECT_PRED_FORMAT3(vec3Near, parsed.model.triangles[6], Vec3(0, 0, 0), 1e-6f);
}

TEST(ObjModel, NegativeIndicesCountBackFromTheLastVertex) {
    ParsedModel parsed = parse("v 0 0 0\nv 3 0 0\nv 0 4 0\nf -3 -2 -1\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.model.triangles.size(), 3u);
    EXPECT_PRED_FORMAT3(vec3Near, parsed.model.triangles[1], Vec3(3, 0, 0), 1e-6f);
    EXPECT_PRED_FORMAT3(vec3Near, parsed.model.triangles[2], Vec3(0, 4, 0), 1e-6f);
}

TEST(ObjModel, BadFilesAreRefusedWithAReason) {
    LogCapture logs;
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"index past the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"},
        {"negative index before the first", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n"},
        {"normal index past the normals", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n"},
        {"zero index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n"},
        {"no faces", "v 0 0 0\n"},
        {"not a model", "\x89PNG\r\n"},
    };
    for (const auto& c : cases) {
        ParsedModel parsed = parse(c.text);
        EXPECT_FALSE(parsed.ok) << c.name;
        EXPECT_FALSE(parsed.error.empty()) << c.name;
    }
}

TEST(ObjModel, MaterialsGiveTheDiffuseMapAndColourInsideTheModelFolder) {
    TempDir dir;
    dir.write("box.mtl", "newmtl red\nKd 1 0 0\nmap_Kd skin.png\nnewmtl away\nKd 0 1 0\nmap_Kd ../../etc/x.png\n");
    const std::string path = dir.write("box.obj", "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n"
                                                  "o a\nusemtl red\nf 1/1 2/1 3/1\no b\nusemtl away\nf 1/1 2/1 3/1\n");
    LogCapture logs;
    ObjModelData model;
    std::string error;
    ASSERT_TRUE(loadObjModel(path, &model, &error)) << error;
    ASSERT_EQ(model.meshes.size(), 2u);
    EXPECT_EQ(model.meshes[0].diffuseTexture, dir.path() + "skin.png");
    EXPECT_FLOAT_EQ(model.meshes[0].diffuseColor.r, 1.0f);
    EXPECT_FLOAT_EQ(model.meshes[0].diffuseColor.g, 0.0f);
    // A map outside the model's folder and the resource folders is refused.
    EXPECT_EQ(model.meshes[1].diffuseTexture, "");
    EXPECT_TRUE(logs.contains("leaves the resource folders"));
}

TEST(ObjModel, AMissingMaterialFileLeavesTheModelWhite) {
    TempDir dir;
    const std::string path = dir.write("m.obj", "mtllib gone.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl x\nf 1 2 3\n");
    LogCapture logs;
    ObjModelData model;
    std::string error;
    ASSERT_TRUE(loadObjModel(path, &model, &error)) << error;
    EXPECT_FLOAT_EQ(model.meshes[0].diffuseColor.g, 1.0f);
    EXPECT_EQ(model.meshes[0].diffuseTexture, "");
    EXPECT_TRUE(logs.contains("gone.mtl"));
}

TEST(Bundle3D, LoadsObjFilesAndRefusesTheRest) {
    TempDir dir;
    const std::string obj = dir.write("t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\n");
    const std::string other = dir.write("t.c3b", "C3B");
    LogCapture logs;
    Bundle3D bundle;
    EXPECT_TRUE(bundle.load(obj));
    EXPECT_FALSE(bundle.load(other));
    EXPECT_FALSE(bundle.load(dir.path() + "missing.obj"));
    const std::vector<Vec3> triangles = Bundle3D::getTrianglesList(obj);
    ASSERT_EQ(triangles.size(), 6u);
    EXPECT_PRED_FORMAT3(vec3Near, triangles[3], Vec3(1, 0, 0), 1e-6f);
    EXPECT_PRED_FORMAT3(vec3Near, triangles[4], Vec3(1, 1, 0), 1e-6f);
    EXPECT_TRUE(Bundle3D::getTrianglesList(other).empty());
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>

#include "engine/3d/Animation3D.h"
#include "engine/3d/BillBoard.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Terrain.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/RenderTarget.h"

namespace duroz2d {
namespace {

// A cube of side 1 centred on the origin, faces wound to face out.
const char* kCube =
    "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
    "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
    "f 1 2 3 4\nf 6 5 8 7\nf 2 6 7 3\nf 5 1 4 8\nf 4 3 7 8\nf 5 6 2 1\n";

// The cube again with texture coordinates, every face the whole "skin.png".
const char* kTexturedCube =
    "mtllib cube.mtl\n"
    "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
    "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl skin\n"
    "f 1/1 2/2 3/3 4/4\nf 6/1 5/2 8/3 7/4\nf 2/1 6/2 7/3 3/4\nf 5/1 1/2 4/3 8/4\nf 4/1 3/2 7/3 8/4\nf 5/1 6/2 2/3 1/4\n";

// A unit square in the xy plane that faces -z: its back is to the viewer.
const char* kBackFacing = "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nv -0.5 0.5 0\nf 1 4 3 2\n";

// Models drawn into a 64 x 64 framebuffer with a depth buffer, under the
// render target's orthographic projection (z towards the viewer).
class Sprite3DRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* why = frame.unavailable()) {
            GTEST_SKIP() << why;
        }
        depth = GL::attachDepthStencilBuffer(64, 64, GL_DEPTH24_STENCIL8);
        if (!depth) {
            GTEST_SKIP() << "no depth buffer on this context";
        }
        GL::clearDepth(1.0);
        GL::clear(GL_DEPTH_BUFFER_BIT);
        frame.target().clear(Color4F(0, 0, 0, 1));
        dir.write("cube.obj", kCube);
        dir.write("back.obj", kBackFacing);
        dir.write("textured.obj", kTexturedCube);
        dir.write("cube.mtl", "newmtl skin\nKd 1 1 1\nmap_Kd skin.png\n");
        const std::vector<unsigned char> png = test::encodeSolidRgbaPng(4, 4, 0, 0, 255, 255);
        dir.write("skin.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (depth) {
            GL::deleteRenderbuffer(depth);
        }
        Director::getInstance()->getTextureCache()->removeAllTextures();
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    Sprite3D* model(const std::string& name, const Color3B& color, float size, const Vec3& at) {
        Sprite3D* sprite = Sprite3D::create(dir.path() + name);
        EXPECT_NE(sprite, nullptr);
        sprite->setColor(color);
        sprite->setScale(size);
        sprite->setPosition3D(at);
        return sprite;
    }

    void draw(Node* node) {
        node->visit(&renderer, Mat4::IDENTITY, 0);
        renderer.render();
    }

    Color4B at(int x, int y) { return frame.target().pixel(x, y); }

    void clearFrame() {
        frame.target().clear(Color4F(0, 0, 0, 1));
        GL::clear(GL_DEPTH_BUFFER_BIT);
    }

    // A strip of `bones` bones a quarter apart and a quarter wide, red,
    // 40 times its size from (22, 10): its second bone, and all above it,
    // slide one to the right over its one-second animation, so that half
    // way its part above y = 20 stands 20 pixels right of where it stood.
    Sprite3D* slidingStrip(int bones) {
        test::SkinnedModelSpec spec;
        spec.boneNames = {"hip", "spine"};
        for (int i = 2; i < bones; ++i) {
            spec.boneNames.push_back("b" + std::to_string(i));
        }
        spec.boneLength = 0.25f;
        spec.width = 0.25f;
        spec.endTranslation = {Vec3(0, 0, 0), Vec3(1, 0.25f, 0)};
        const std::string name = "strip" + std::to_string(bones) + ".gltf";
        dir.write(name, test::skinnedGltf(spec));
        return model(name, Color3B::RED, 40, Vec3(22, 10, 0));
    }

    // Runs the strip's animation on it for half its second.
    void playHalfWay(Sprite3D* sprite, int bones) {
        Animation3D* animation = Animation3D::create(dir.path() + "strip" + std::to_string(bones) + ".gltf");
        ASSERT_NE(animation, nullptr);
        Animate3D* animate = Animate3D::create(animation);
        animate->startWithTarget(sprite);
        animate->step(0.0f);
        animate->step(0.5f);
    }

    // A black 4 x 4 grey image: a flat terrain.
    std::string flatHeightMap() {
        test::PngSpec flat;
        flat.width = 4;
        flat.height = 4;
        flat.colorType = 0;
        flat.samples.assign(16, 0);
        const std::vector<unsigned char> png = test::encodePng(flat);
        return dir.write("flat.png", std::string(png.begin(), png.end()));
    }

    test::OffscreenFrame frame{64, 64};
    test::TempDir dir;
    Renderer renderer;
    GLuint depth = 0;
};

// The skinning program moves the strip's upper part with its bone; with
// more bones than the program takes, the CPU skins it to the same place.
TEST_F(Sprite3DRenderTest, ASkinnedStripDrawsWhereItsBonesStandHalfWay) {
    const struct {
        const char* name;
        int bones;
        bool onCpu;
    } cases[] = {{"two bones, by the program", 2, false}, {"seventy bones, on the CPU", 70, true}};
    for (const auto& c : cases) {
        clearFrame();
        Node* root = Node::create();
        Sprite3D* strip = slidingStrip(c.bones);
        ASSERT_NE(strip, nullptr) << c.name;
        root->addChild(strip);
        draw(root);
        EXPECT_EQ(at(22, 25).r, 255) << c.name;
        EXPECT_EQ(at(42, 25).r, 0) << c.name;
        playHalfWay(strip, c.bones);
        clearFrame();
        draw(root);
        EXPECT_EQ(at(22, 25).r, 0) << c.name;
        EXPECT_EQ(at(42, 25).r, 255) << c.name;
        // The part below, on the first bone, stays.
        EXPECT_EQ(at(22, 11).r, 255) << c.name;
        EXPECT_EQ(strip->getMesh()->isSkinnedOnCpu(), c.onCpu) << c.name;
    }
}

// A program state set on a mesh draws it: its program with its uniform,
// over the mesh's skinned vertices when the program has no palette.
TEST_F(Sprite3DRenderTest, AMeshDrawsWithTheProgramStateSetOnIt) {
    GLProgram* program = GLProgram::createWithByteArrays(
        "attribute vec4 a_position; void main() { gl_Position = CC_MVPMatrix * a_position; }",
        "uniform vec4 u_tint; void main() { gl_FragColor = u_tint; }");
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformVec4("u_tint", Vec4(0, 1, 0, 1));
    Node* root = Node::create();
    Sprite3D* cube = model("cube.obj", Color3B::RED, 10, Vec3(50, 50, 0));
    cube->getMesh()->setGLProgramState(state);
    Sprite3D* strip = slidingStrip(2);
    strip->getMesh()->setGLProgramState(state);
    playHalfWay(strip, 2);
    root->addChild(cube);
    root->addChild(strip);
    draw(root);
    EXPECT_EQ(at(50, 50).g, 255);
    EXPECT_EQ(at(50, 50).r, 0);
    EXPECT_EQ(at(42, 25).g, 255);
    EXPECT_EQ(at(22, 25).g, 0);
    EXPECT_TRUE(strip->getMesh()->isSkinnedOnCpu());
    // Without it the mesh draws with its material again.
    cube->getMesh()->setGLProgramState(nullptr);
    clearFrame();
    draw(root);
    EXPECT_EQ(at(50, 50).r, 255);
}

TEST_F(Sprite3DRenderTest, ACubeCoversItsProjectedSquare) {
    Node* root = Node::create();
    root->addChild(model("cube.obj", Color3B::RED, 20, Vec3(32, 32, 0)));
    draw(root);
    const Color4B centre = at(32, 32);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(at(40, 40).r, 255);  // inside the 20-pixel square
    EXPECT_EQ(at(45, 32).r, 0);    // outside it
    EXPECT_EQ(at(5, 5).r, 0);
}

TEST_F(Sprite3DRenderTest, TheMaterialsDiffuseMapColoursTheModel) {
    Node* root = Node::create();
    root->addChild(model("textured.obj", Color3B::WHITE, 20, Vec3(32, 32, 0)));
    draw(root);
    EXPECT_EQ(at(32, 32).b, 255);
    EXPECT_EQ(at(32, 32).r, 0);
}

TEST_F(Sprite3DRenderTest, TheNearerCubeHidesTheFartherWhateverTheOrder) {
    Node* root = Node::create();
    // The near one is drawn first: without depth the far one would cover it.
    root->addChild(model("cube.obj", Color3B::GREEN, 20, Vec3(32, 32, 50)));
    root->addChild(model("cube.obj", Color3B::RED, 30, Vec3(32, 32, -50)));
    draw(root);
    EXPECT_EQ(at(32, 32).g, 255);
    EXPECT_EQ(at(32, 32).r, 0);
    // Beyond the small cube the big one shows.
    EXPECT_EQ(at(32, 45).r, 255);
}

TEST_F(Sprite3DRenderTest, BackFacesAreCulledUnlessCullingIsOff) {
    Node* root = Node::create();
    Sprite3D* culled = model("back.obj", Color3B::BLUE, 20, Vec3(16, 32, 0));
    Sprite3D* shown = model("back.obj", Color3B::BLUE, 20, Vec3(48, 32, 0));
    shown->setCullFaceEnabled(false);
    root->addChild(culled);
    root->addChild(shown);
    draw(root);
    EXPECT_EQ(at(16, 32).b, 0);
    EXPECT_EQ(at(48, 32).b, 255);
}

// A flat 4 x 4 height map turned to face the viewer: lit head-on it is
// white, and its skirts and chunks leave no gap.
TEST_F(Sprite3DRenderTest, ATerrainFacingItsLightShowsFullyLit) {
    Terrain::TerrainData data;
    data._heightMapSrc = flatHeightMap();
    data._mapScale = 10;
    data._chunkSize = Size(2, 2);
    Terrain* terrain = Terrain::create(data);
    ASSERT_NE(terrain, nullptr);
    terrain->setPosition3D(Vec3(32, 32, 0));
    terrain->setRotation3D(Vec3(90, 0, 0));
    terrain->setLightDir(Vec3(0, 0, -1));
    Node* root = Node::create();
    root->addChild(terrain);
    draw(root);
    // 30 units across: from 17 to 47 on both axes.
    for (const auto& [x, y] : {std::pair{32, 32}, {20, 20}, {44, 44}, {20, 44}}) {
        const Color4B p = at(x, y);
        EXPECT_GE(p.r, 250) << x << "," << y;
        EXPECT_GE(p.g, 250) << x << "," << y;
    }
    EXPECT_EQ(at(5, 32).r, 0);
    EXPECT_EQ(at(32, 58).r, 0);
}

// Under a parent turned almost edge-on, a plain sprite is a sliver; a
// billboard parallel to the view plane still shows its whole face.
TEST_F(Sprite3DRenderTest, ABillboardFacesTheViewWhateverItsParentsTurn) {
    const std::vector<unsigned char> png = test::encodeSolidRgbaPng(4, 4, 255, 0, 0, 255);
    const std::string image = dir.write("red.png", std::string(png.begin(), png.end()));
    Node* root = Node::create();
    for (float x : {16.0f, 48.0f}) {
        Node* turned = Node::create();
        turned->setPosition3D(Vec3(x, 32, 0));
        turned->setRotation3D(Vec3(0, 80, 0));
        root->addChild(turned);
        Sprite* face = x < 32 ? Sprite::create(image) : BillBoard::create(image, BillBoard::Mode::VIEW_PLANE_ORIENTED);
        ASSERT_NE(face, nullptr);
        face->setScale(5);
        turned->addChild(face);
    }
    draw(root);
    EXPECT_EQ(at(16, 32).r, 255);  // the sliver's middle
    EXPECT_EQ(at(23, 32).r, 0);    // a 20-pixel sprite turned 80 degrees is under 4 wide
    EXPECT_EQ(at(48, 32).r, 255);
    EXPECT_EQ(at(56, 32).r, 255);  // the billboard's full width
    EXPECT_EQ(at(56, 40).r, 255);
    EXPECT_EQ(at(60, 32).r, 0);
}

// Half-transparent squares blend back to front whatever their order in the
// scene, without hiding each other in the depth buffer.
TEST_F(Sprite3DRenderTest, TransparentModelsBlendFromTheFarthest) {
    dir.write("front.obj", "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nv -0.5 0.5 0\nf 1 2 3 4\n");
    Node* root = Node::create();
    Sprite3D* nearer = model("front.obj", Color3B::BLUE, 20, Vec3(32, 32, 10));
    Sprite3D* farther = model("front.obj", Color3B::RED, 20, Vec3(32, 32, -10));
    nearer->setOpacity(128);
    farther->setOpacity(128);
    root->addChild(nearer);
    root->addChild(farther);
    draw(root);
    // Red half over black, then blue half over that.
    const Color4B p = at(32, 32);
    EXPECT_NEAR(p.r, 64, 3);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.b, 128, 3);
}

// With one detail map the terrain shows it; with an alpha map and two, the
// alpha map's red and green channels weigh the first and the second.
TEST_F(Sprite3DRenderTest, DetailMapsColourATerrainAsItsAlphaMapWeighsThem) {
    const auto png = [this](const char* name, unsigned char r, unsigned char g, unsigned char b) {
        const std::vector<unsigned char> bytes = test::encodeSolidRgbaPng(4, 4, r, g, b, 255);
        return dir.write(name, std::string(bytes.begin(), bytes.end()));
    };
    const std::string heightMap = flatHeightMap();
    const struct {
        const char* name;
        int amount;
        bool alpha;
        Color4B expected;
    } cases[] = {
        {"one detail map", 1, false, Color4B(0, 255, 0, 255)},
        {"two, the alpha map's green picks the second", 2, true, Color4B(0, 0, 255, 255)},
    };
    for (const auto& c : cases) {
        frame.target().clear(Color4F(0, 0, 0, 1));
        GL::clear(GL_DEPTH_BUFFER_BIT);
        Terrain::TerrainData data;
        data._heightMapSrc = heightMap;
        data._mapScale = 10;
        data._detailMapAmount = c.amount;
        data._detailMaps[0] = Terrain::DetailMap(png("green.png", 0, 255, 0), 1);
        data._detailMaps[1] = Terrain::DetailMap(png("blue.png", 0, 0, 255), 1);
        if (c.alpha) {
            data._alphaMapSrc = png("weights.png", 0, 255, 0);
        }
        Terrain* terrain = Terrain::create(data);
        ASSERT_NE(terrain, nullptr) << c.name;
        terrain->setPosition3D(Vec3(32, 32, 0));
        terrain->setRotation3D(Vec3(90, 0, 0));
        terrain->setLightDir(Vec3(0, 0, -1));
        Node* root = Node::create();
        root->addChild(terrain);
        draw(root);
        const Color4B p = at(32, 32);
        EXPECT_NEAR(p.r, c.expected.r, 3) << c.name;
        EXPECT_NEAR(p.g, c.expected.g, 3) << c.name;
        EXPECT_NEAR(p.b, c.expected.b, 3) << c.name;
    }
}

}  // namespace
}  // namespace duroz2d

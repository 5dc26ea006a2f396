// 3D sprites through the cameras, set up from Lua, drawn into a 64 x 64
// frame buffer with a depth buffer under Xvfb and read back at chosen pixels.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bindings/ModuleRegistrars.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/3d/Terrain.h"
#include "engine/renderer/Renderer.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/TextureCache.h"
#include "tests/bindings/3d/ThreeDBindingsFixture.h"
#include "tests/bindings/cc/FrameBindingsFixture.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace duroz2d {
namespace test {
namespace {

class ThreeDRender : public FrameBindingsFixture {
protected:
    void SetUp() override {
        FrameBindingsFixture::SetUp();
        if (!target) {
            return;
        }
        depth = GL::attachDepthStencilBuffer(64, 64, GL_DEPTH24_STENCIL8);
        if (!depth) {
            GTEST_SKIP() << "no depth buffer on this context";
        }
        lua_duroz2dx_3d_openModule(L);
        dir.write("cube.obj", unitCubeObj(""));
        // A perspective camera of flag 2 on top, looking down -z at the
        // middle of the frame; the cubes are drawn by it alone.
        ASSERT_EQ(run("cubeFile = '" + dir.path() + "cube.obj'" + R"(
scene = cc.Scene:create()
cam = cc.Camera:createPerspective(60, 1, 1, 1000)
cam:setCameraFlag(2)
cam:setDepth(1)
cam:setPosition3D({x = 32, y = 32, z = 100})
cam:lookAt({x = 32, y = 32, z = 0})
scene:addChild(cam)
function cube(colour, size, at)
    local c = cc.Sprite3D:create(cubeFile)
    c:setColor(colour)
    c:setScale(size)
    c:setPosition3D(at)
    c:setCameraMask(2)
    scene:addChild(c)
    return c
end
cc.Director:getInstance():runWithScene(scene)
)"),
                  "");
    }
    void TearDown() override {
        if (depth) {
            GL::deleteRenderbuffer(depth);
        }
        Sprite3DCache::getInstance()->removeAllSprite3DData();
        FrameBindingsFixture::TearDown();
    }

    Color4B pixelAt(const std::string& point) {
        ScopedPoint p = projected(point);
        return target->pixel(p.x, p.y);
    }
    struct ScopedPoint {
        int x;
        int y;
    };
    ScopedPoint projected(const std::string& point) {
        EXPECT_EQ(run("p = cam:projectGL(" + point + ")"), "");
        return {static_cast<int>(std::lround(std::stod(eval("p.x")))),
                static_cast<int>(std::lround(std::stod(eval("p.y"))))};
    }

    // Writes a two-bone strip (hip at the origin, spine one above, a unit
    // wide) whose one-second animation gives each bone its end pose, and
    // makes it a sprite of flag 2, ten times its size, as the global `name`
    // with its file in `<name>File`.
    void rig(const std::string& name, const std::vector<Vec3>& endTranslation, const std::vector<float>& endTurnZ,
             const std::string& at) {
        SkinnedModelSpec spec;
        spec.endTranslation = endTranslation;
        spec.endTurnZ = endTurnZ;
        const std::string file = dir.write(name + ".gltf", skinnedGltf(spec));
        ASSERT_EQ(run(name + "File = '" + file + "' " + name + " = cc.Sprite3D:create(" + name + "File) " + name +
                      ":setScale(10) " + name + ":setPosition3D(" + at + ") " + name + ":setCameraMask(2) " +
                      "scene:addChild(" + name + ")"),
                  "");
    }

    // A 33 x 33 height map of hills up to 6 high (grey from a fixed
    // sequence), as a terrain of flag 2 in chunks of 8 x 8 pixels a unit
    // apart, facing the camera from the middle of the frame, as `t`.
    void hills(int crackFix) {
        PngSpec map;
        map.width = 33;
        map.height = 33;
        map.colorType = 0;
        unsigned int seed = 7;
        for (int i = 0; i < 33 * 33; ++i) {
            seed = seed * 1103515245u + 12345u;
            map.samples.push_back(static_cast<unsigned char>((seed >> 16) & 0xFF));
        }
        const std::vector<unsigned char> png = encodePng(map);
        const std::string file = dir.write("hills.png", std::string(png.begin(), png.end()));
        ASSERT_EQ(run("t = cc.Terrain:create({_heightMapSrc = '" + file +
                      "', _mapHeight = 6, _mapScale = 1, _skirtHeightRatio = 8, _chunkSize = {width = 8, height = 8}}, " +
                      std::to_string(crackFix) +
                      ") t:setPosition3D({x = 32, y = 32, z = 0}) t:setRotation3D({x = 90, y = 0, z = 0})"
                      " t:setLightDir({x = 0, y = 0, z = -1}) t:setCameraMask(2) scene:addChild(t)"),
                  "");
    }
    ptrdiff_t drawnAfterAFrame() {
        director->stepFrame(0.0f);
        return director->getRenderer()->getDrawnVertices();
    }

    // A frame after `seconds` of the frame before.
    void frameAfter(float seconds) { director->stepFrame(seconds); }

    TempDir dir;
    GLuint depth = 0;
};

// The skeleton from Lua: two bones, one root; bones by name carry nodes,
// and a node on the spine turns with the hip, its parent.
TEST_F(ThreeDRender, ASkinnedModelsSkeletonAnswersFromLua) {
    rig("turner", {}, {1.5707963f}, "{x = 32, y = 22, z = 0}");
    expectValues({
        {"turner:getSkeleton():getBoneCount()", "2"},
        {"turner:getSkeleton():getRootCount()", "1"},
        {"tolua.type(turner:getAttachNode('hip'))", "cc.AttachNode"},
        {"tolua.type(turner:getAttachNode('spine'))", "cc.AttachNode"},
        {"turner:getAttachNode('spine') == turner:getAttachNode('spine')", "true"},
        {"turner:getAttachNode('strip')", "nil"},
        {"turner:getMesh():getMeshVertexAttribCount()", "4"},
        {"cc.Animation3D:create(turnerFile):getDuration()", "1"},
    });
    ASSERT_EQ(run("spine = turner:getAttachNode('spine')"
                  " turner:runAction(cc.Animate3D:create(cc.Animation3D:create(turnerFile)))"),
              "");
    EXPECT_EQ(eval("spine:convertToWorldSpace({x = 0, y = 0}).y"), "32");
    frameAfter(0.0f);
    frameAfter(1.5f);
    // A quarter turn of the hip takes the spine from above it to its left.
    EXPECT_EQ(eval("math.floor(spine:convertToWorldSpace({x = 0, y = 0}).x + 0.5)"), "22");
    EXPECT_EQ(eval("math.floor(spine:convertToWorldSpace({x = 0, y = 0}).y + 0.5)"), "22");
    EXPECT_EQ(eval("turner:getChildrenCount()"), "2");
    EXPECT_EQ(eval("turner:removeAttachNode('spine'):getChildrenCount()"), "1");
    EXPECT_EQ(eval("turner:removeAllAttachNode():getChildrenCount()"), "0");
}

// Half way through its second, the spine has slid half way to (2, 1): its
// node stands there and the strip's upper part shows there on screen.
TEST_F(ThreeDRender, HalfWayThroughItsAnimationAStripShowsWhereItsBoneIs) {
    rig("slider", {Vec3(0, 0, 0), Vec3(2, 1, 0)}, {}, "{x = 32, y = 22, z = 0}");
    ASSERT_EQ(run("slider:setColor({r = 255, g = 0, b = 0}) spine = slider:getAttachNode('spine')"), "");
    frameAfter(0.0f);
    EXPECT_EQ(pixelAt("{x = 32, y = 37, z = 0}").r, 255);
    EXPECT_EQ(pixelAt("{x = 42, y = 37, z = 0}").r, 0);
    ASSERT_EQ(run("slider:runAction(cc.Animate3D:create(cc.Animation3D:create(sliderFile)))"), "");
    frameAfter(0.0f);
    frameAfter(0.5f);
    EXPECT_EQ(eval("math.floor(spine:convertToWorldSpace({x = 0, y = 0}).x + 0.5)"), "42");
    EXPECT_EQ(eval("math.floor(spine:convertToWorldSpace({x = 0, y = 0}).y + 0.5)"), "32");
    EXPECT_EQ(pixelAt("{x = 42, y = 37, z = 0}").r, 255);
    EXPECT_EQ(pixelAt("{x = 32, y = 37, z = 0}").r, 0);
}

// Chunks farther than the LOD distances are drawn with fewer triangles.
TEST_F(ThreeDRender, ATerrainSeenFromFarDrawsFewerTriangles) {
    hills(1);
    ASSERT_EQ(run("t:setLODDistance(50, 100, 150) cam:setPosition3D({x = 32, y = 32, z = 40})"), "");
    const ptrdiff_t near = drawnAfterAFrame();
    ASSERT_EQ(run("cam:setPosition3D({x = 32, y = 32, z = 400})"), "");
    const ptrdiff_t far = drawnAfterAFrame();
    // 16 chunks of 64 quads up close; of one quad each past the last distance.
    EXPECT_EQ(near, 16 * 64 * 6);
    EXPECT_EQ(far, 16 * 6);
    Terrain* terrain = global<Terrain>("t");
    for (int level : terrain->getChunkLevels()) {
        EXPECT_EQ(level, 3);
    }
}

// With culling on, the chunks outside the camera's view are not drawn.
TEST_F(ThreeDRender, ATerrainChunkOutsideTheViewIsNotDrawn) {
    hills(1);
    ASSERT_EQ(run("cam:setPosition3D({x = 10, y = 10, z = 12}) cam:lookAt({x = 10, y = 10, z = 0})"), "");
    const ptrdiff_t culled = drawnAfterAFrame();
    Terrain* terrain = global<Terrain>("t");
    EXPECT_LT(terrain->getDrawnChunkCount(), 16);
    EXPECT_GT(terrain->getDrawnChunkCount(), 0);
    const std::vector<int> levels = terrain->getChunkLevels();
    // The chunk in the far corner, away from the view, is culled.
    EXPECT_EQ(levels.back(), -1);
    ASSERT_EQ(run("t:setIsEnableFrustumCull(false)"), "");
    const ptrdiff_t all = drawnAfterAFrame();
    EXPECT_EQ(terrain->getDrawnChunkCount(), 16);
    EXPECT_GT(all, culled);
}

// Seen at a slant, hills drawn at several levels at once show no gap
// between their chunks: every pixel inside them is ground, whichever way
// the cracks are closed (skirts as deep as the hills are high).
TEST_F(ThreeDRender, NoGapOpensBetweenTerrainChunksOfDifferentLevels) {
    for (int crackFix : {0, 1}) {
        hills(crackFix);
        ASSERT_EQ(run("t:setLODDistance(52, 60, 68) cam:setPosition3D({x = 32, y = -20, z = 40})"
                      " cam:lookAt({x = 32, y = 32, z = 0})"),
                  "");
        director->stepFrame(0.0f);
        const std::vector<int> levels = global<Terrain>("t")->getChunkLevels();
        ASSERT_GT(*std::max_element(levels.begin(), levels.end()), *std::min_element(levels.begin(), levels.end()));
        int gaps = 0;
        for (int y = 28; y < 40; ++y) {
            for (int x = 22; x < 42; ++x) {
                gaps += target->pixel(x, y).r < 20 ? 1 : 0;
            }
        }
        EXPECT_EQ(gaps, 0) << "crack fix " << crackFix;
        ASSERT_EQ(run("t:removeFromParent()"), "");
    }
}

// A spot light over the middle lights its cone and leaves the rest dark,
// whichever lit program draws the model.
TEST_F(ThreeDRender, ASpotLightLightsOnlyInsideItsCone) {
    const std::vector<unsigned char> white = encodeSolidRgbaPng(2, 2, 255, 255, 255, 255);
    dir.write("white.png", std::string(white.begin(), white.end()));
    dir.write("textured.obj", unitCubeObj("textured.mtl"));
    dir.write("textured.mtl", "newmtl skin\nKd 1 1 1\nmap_Kd white.png\n");
    SkinnedModelSpec wide;
    wide.width = 4;
    wide.boneLength = 2;
    dir.write("wide.gltf", skinnedGltf(wide));
    ASSERT_EQ(run("light = cc.SpotLight:create({x = 0, y = 0, z = -1}, {x = 32, y = 32, z = 60},"
                  " {r = 255, g = 255, b = 255}, 0.1, 0.15, 500)"
                  " scene:addChild(light)"),
              "");
    const struct {
        const char* name;
        std::string make;
    } cases[] = {
        {"a colour", "m = cc.Sprite3D:create(cubeFile) m:setScale(40) m:setPosition3D({x = 32, y = 32, z = -20})"},
        {"a texture", "m = cc.Sprite3D:create('" + dir.path() + "textured.obj') m:setScale(40)"
                      " m:setPosition3D({x = 32, y = 32, z = -20})"},
        {"a skin", "m = cc.Sprite3D:create('" + dir.path() + "wide.gltf') m:setScale(10)"
                   " m:setPosition3D({x = 32, y = 12, z = 0})"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.make + " m:setCameraMask(2) scene:addChild(m)"), "") << c.name;
        frameAfter(0.0f);
        EXPECT_GT(pixelAt("{x = 32, y = 32, z = 0}").r, 150) << c.name;
        EXPECT_LT(pixelAt("{x = 46, y = 32, z = 0}").r, 10) << c.name;
        EXPECT_LT(pixelAt("{x = 32, y = 18, z = 0}").r, 10) << c.name;
        // The light turned aside leaves the middle dark too.
        ASSERT_EQ(run("light:setDirection({x = 1, y = 0, z = -1})"), "") << c.name;
        frameAfter(0.0f);
        EXPECT_LT(pixelAt("{x = 32, y = 32, z = 0}").r, 10) << c.name;
        ASSERT_EQ(run("light:setDirection({x = 0, y = 0, z = -1}) m:removeFromParent()"), "") << c.name;
    }
}

TEST_F(ThreeDRender, ACubeShowsAtThePixelItsCameraProjectsItsCentreTo) {
    ASSERT_EQ(run("cube({r = 255, g = 0, b = 0}, 10, {x = 20, y = 40, z = 0})"), "");
    director->stepFrame(0.0f);
    const ScopedPoint centre = projected("{x = 20, y = 40, z = 0}");
    // 100 away through 60 degrees the frame spans more than 64 units: the
    // perspective draws the point nearer the middle than it lies.
    EXPECT_GT(centre.x, 20);
    EXPECT_LT(centre.x, 32);
    EXPECT_GT(centre.y, 32);
    EXPECT_LT(centre.y, 40);
    EXPECT_EQ(target->pixel(centre.x, centre.y).r, 255);
    EXPECT_EQ(target->pixel(centre.x, centre.y).g, 0);
    EXPECT_EQ(target->pixel(50, 10).r, 0);
}

TEST_F(ThreeDRender, TheNearerCubeHidesTheFarther) {
    ASSERT_EQ(run("cube({r = 0, g = 255, b = 0}, 8, {x = 32, y = 32, z = 20})"
                  " cube({r = 255, g = 0, b = 0}, 30, {x = 32, y = 32, z = -20})"),
              "");
    director->stepFrame(0.0f);
    EXPECT_EQ(pixelAt("{x = 32, y = 32, z = 24}").g, 255);
    EXPECT_EQ(pixelAt("{x = 32, y = 32, z = 24}").r, 0);
    EXPECT_EQ(pixelAt("{x = 32, y = 44, z = -5}").r, 255);
}

// A cube turned 45 degrees about y shows two faces; a white light pointing
// at one of them lights it fully and leaves the other, edge on to it, dark.
TEST_F(ThreeDRender, ADirectionalLightBrightensTheFaceItPointsAt) {
    ASSERT_EQ(run("c = cube({r = 255, g = 255, b = 255}, 30, {x = 32, y = 32, z = 0})"
                  " c:setRotation3D({x = 0, y = 45, z = 0})"
                  " light = cc.DirectionLight:create({x = -1, y = 0, z = -1}, {r = 255, g = 255, b = 255})"
                  " scene:addChild(light)"),
              "");
    director->stepFrame(0.0f);
    const Color4B right = pixelAt("{x = 42, y = 32, z = 10}");
    const Color4B left = pixelAt("{x = 22, y = 32, z = 10}");
    EXPECT_GT(right.r, 240);
    EXPECT_LT(left.r, 20);
    // The light's flag outside the sprite's mask: the sprite is unlit, whole.
    ASSERT_EQ(run("c:setLightMask(2)"), "");
    director->stepFrame(0.0f);
    EXPECT_GT(pixelAt("{x = 22, y = 32, z = 10}").r, 240);
}

// A sky box of six blue faces fills what the camera sees behind its cube,
// however far the camera has moved.
TEST_F(ThreeDRender, ASkyBoxFillsTheViewBehindTheModels) {
    const std::vector<unsigned char> blue = encodeSolidRgbaPng(4, 4, 0, 0, 255, 255);
    const std::string face = dir.write("sky.png", std::string(blue.begin(), blue.end()));
    ASSERT_EQ(run("face = '" + face + "'" + R"(
sky = cc.Skybox:create(face, face, face, face, face, face)
sky:setCameraMask(2)
scene:addChild(sky)
cube({r = 255, g = 0, b = 0}, 10, {x = 32, y = 32, z = 0})
cam:setPosition3D({x = 32, y = 32, z = 400})
)"),
              "");
    director->stepFrame(0.0f);
    EXPECT_EQ(target->pixel(32, 32).r, 255);
    EXPECT_EQ(target->pixel(32, 32).b, 0);
    for (const auto& [x, y] : {std::pair{2, 2}, {60, 60}, {2, 60}}) {
        EXPECT_EQ(target->pixel(x, y).b, 255) << x << "," << y;
        EXPECT_EQ(target->pixel(x, y).r, 0) << x << "," << y;
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

// The rendering classes of module "cc" from Lua: GL programs and program
// states, render states, passes, techniques and materials, cameras and
// their background brushes, and lights; the edge cases their tables name.
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Camera.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/FileFixtures.h"

namespace duroz2d {
namespace test {
namespace {

class RenderingBindings : public CcBindingsFixture {
protected:
    void SetUp() override {
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("p = cc.GLProgramCache:getInstance():getGLProgram('ShaderPositionTextureColor')"), "");
        ASSERT_EQ(run("ps = cc.GLProgramState:create(p); t = cc.Texture2D:new()"), "");
        ASSERT_EQ(run("id = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}"), "");
    }
    void TearDown() override {
        CcBindingsFixture::TearDown();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }
    GLProgramState* state() { return global<GLProgramState>("ps"); }
};

TEST_F(RenderingBindings, ProgramFunctionsAndTheirCounts) {
    expectValues({
        {"type(cc.GLProgram.setUniformLocationI32)", "function"},
        {"cc.GLProgram.setUniformLocationWith1i", "nil"},
        {"cc.GLProgram.getUniformLocation", "nil"},
        {"tolua.type(cc.GLProgram:createWithByteArrays('void main(){}', 'void main(){}', ''))", "cc.GLProgram"},
        {"cc.GLProgram:new():initWithByteArrays('void main(){}', 'void main(){}', '', '')", "true"},
        {"p:setUniformsForBuiltins(id) == p", "true"},
        {"p:setUniformLocationI32(1, 2) == p", "true"},
        {"cc.GLProgramCache:getInstance():getGLProgram('none')", "nil"},
        {"tolua.type(cc.GLProgramCache:new())", "cc.GLProgramCache"},
        {"cc.GLProgramCache:destroyInstance() == cc.GLProgramCache", "true"},
    });
    expectRaised({
        {"cc.GLProgram:new():initWithByteArrays('a')",
         "cc.GLProgram:initWithByteArrays has wrong number of arguments: 1, was expecting 4 \n"},
        {"cc.GLProgram:new():initWithFilenames('a', 'b', 'c', 'd', 'e')",
         "cc.GLProgram:initWithFilenames has wrong number of arguments: 5, was expecting 4 \n"},
        {"cc.GLProgram:createWithByteArrays('a')",
         "cc.GLProgram:createWithByteArrays has wrong number of arguments: 1, was expecting 4"},
        {"cc.GLProgram:createWithFilenames('a', 'b', 'c', 'd', 'e')",
         "cc.GLProgram:createWithFilenames has wrong number of arguments: 5, was expecting 4"},
        {"p:setUniformsForBuiltins(id, id)",
         "cc.GLProgram:setUniformsForBuiltins has wrong number of arguments: 2, was expecting 1 \n"},
    });
}

TEST_F(RenderingBindings, UniformSettersTryLocationsBeforeNames) {
    expectValues({
        {"ps:setUniformInt('3', 5) == ps", "true"},
        {"ps:setUniformInt('u_count', 7) == ps", "true"},
        {"ps:setUniformTexture(0, t) == ps", "true"},
        {"ps:setUniformTexture('u_id', 5) == ps", "true"},
        {"ps:setUniformTexture(nil, t) == ps", "true"},
        {"ps:applyAttributes() == ps", "true"},
        {"ps:setUniformVec2v(0, 0, nil) == ps", "true"},
        {"ps:getUniformCount()", "6"},
        {"cc.GLProgramState.new", "nil"},
        {"cc.GLProgramState:getOrCreateWithGLProgramName('none')", "nil"},
        {"tolua.type(cc.GLProgramState:getOrCreateWithGLProgramName('ShaderPositionTextureColor'))",
         "cc.GLProgramState"},
        {"ps:clone() ~= ps and tolua.type(ps:clone())", "cc.GLProgramState"},
        {"ps:getGLProgram() == p", "true"},
    });
    ASSERT_NE(state()->getUniformValue(3), nullptr);
    EXPECT_EQ(state()->getUniformValue(3)->getInt(), 5);
    ASSERT_NE(state()->getUniformValue("u_count"), nullptr);
    EXPECT_EQ(state()->getUniformValue("u_count")->getInt(), 7);
    // A number first names the uniform by its text, never a location.
    ASSERT_NE(state()->getUniformValue("0"), nullptr);
    EXPECT_EQ(state()->getUniformValue("0")->getType(), UniformValue::Type::TEXTURE);
    ASSERT_NE(state()->getUniformValue("u_id"), nullptr);
    EXPECT_EQ(state()->getUniformValue("u_id")->getTextureId(), 5u);
    EXPECT_NE(state()->getUniformValue(""), nullptr);
    ASSERT_NE(state()->getUniformValue(0), nullptr);
    EXPECT_TRUE(state()->getUniformValue(0)->getFloats().empty());
}

// Arrays have no Lua form; nil stands for one only with nothing to set.
TEST_F(RenderingBindings, ArraySettersRefuseWhatTheyCannotRead) {
    expectRaised({
        {"ps:setUniformInt(1)", "cc.GLProgramState:setUniformInt has wrong number of arguments: 1, was expecting 2 \n"},
        {"ps:applyAttributes(true, 1)",
         "cc.GLProgramState:applyAttributes has wrong number of arguments: 2, was expecting 0 \n"},
        {"ps:applyAttributes('x')", "invalid arguments in function 'lua_duroz2dx_GLProgramState_applyAttributes'"},
        {"ps:setUniformFloatv(1, 2, {1, 2})",
         "cc.GLProgramState:setUniformFloatv has wrong number of arguments: 3, was expecting 3 \n"},
        {"ps:setUniformVec4v(0, 1, {x = 1, y = 2, z = 3, w = 4})",
         "cc.GLProgramState:setUniformVec4v has wrong number of arguments: 3, was expecting 3 \n"},
        {"ps:setUniformVec2v(0, 1, nil)",
         "cc.GLProgramState:setUniformVec2v has wrong number of arguments: 3, was expecting 3 \n"},
        {"ps:setUniformVec3v('u', 4, nil)",
         "cc.GLProgramState:setUniformVec3v has wrong number of arguments: 3, was expecting 3 \n"},
        {"cc.GLProgramState:getOrCreateWithGLProgramName('a', 'b', 'c')",
         "cc.GLProgramState:getOrCreateWithGLProgramName has wrong number of arguments: 3, was expecting 1"},
        {"ps:setVertexAttribPointer('a_position', 2, 5126, false, 0)",
         "cc.GLProgramState:setVertexAttribPointer has wrong number of arguments: 5, was expecting 6 \n"},
    });
    EXPECT_EQ(state()->getUniformValue(1), nullptr);
    EXPECT_EQ(state()->getUniformValue("u"), nullptr);
    expectValues({
        {"ps:setVertexAttribPointer('a_position', 2, 5126, false, 0, 16) == ps", "true"},
        {"ps:getVertexAttribCount()", "1"},
        {"select('#', ps:setVertexAttribPointer('a_color', 'x', 5126, false, 0, 0))", "0"},
        {"ps:getVertexAttribCount()", "1"},
    });
}

TEST_F(RenderingBindings, MaterialsTechniquesAndPasses) {
    ASSERT_EQ(run("m = cc.Material:createWithGLStateProgram(ps); tq = m:getTechnique(); pass = tq:getPassByIndex(0)"),
              "");
    expectValues({
        {"tolua.type(m)", "cc.Material"},
        {"m:getTechniqueCount()", "1"},
        {"#m:getTechniques()", "1"},
        {"tq:getPassCount()", "1"},
        {"pass:getGLProgramState() == ps", "true"},
        {"pass:bind(id, true) == pass", "true"},
        {"pass:bind(id) == pass", "true"},
        {"pass:unbind() == pass", "true"},
        {"pass:setVertexAttribBinding(nil) == pass", "true"},
        {"pass:getVertexAttributeBinding()", "nil"},
        {"m:getStateBlock()", "nil"},
        {"type(pass:getHash())", "number"},
        {"#cc.Technique:create(m):getPasses()", "0"},
        {"cc.Technique:create(m):getPassByIndex(3)", "nil"},
        {"m:setName('stone'):getName()", "stone"},
        {"m:setTexture(t):getTexture() == t", "true"},
        {"m:setParent(nil) == m", "true"},
        {"pass:getTopmost(nil) == m", "true"},
        {"pass:getTopmost(tq) == pass", "true"},
        {"cc.RenderState:initialize() == cc.RenderState", "true"},
        {"cc.Material.new", "nil"},
        {"cc.Material:createWithGLStateProgram(nil)", "nil"},
        {"m:getTechniqueByName('0') == tq", "true"},
        {"m:getTechniqueByName('none')", "nil"},
    });
    // A copy is deep: its own techniques, passes and program states.
    expectValues({
        {"(function() local c = m:clone() return c ~= m and c:getTechnique() ~= tq end)()", "true"},
        {"m:clone():getTechnique():getPassByIndex(0):getGLProgramState() ~= ps", "true"},
        {"m:clone():getName()", "stone"},
    });
    expectRaised({
        {"pass:bind({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})",
         "cc.Pass:bind has wrong number of arguments: 1, was expecting 1 \n"},
        {"pass:setVertexAttribBinding(pass)", "invalid arguments in function 'lua_duroz2dx_Pass_setVertexAttribBinding'"},
        {"cc.RenderState:initialize(1)", "cc.RenderState:initialize has wrong number of arguments: 1, was expecting 0\n "},
    });
}

TEST_F(RenderingBindings, MaterialFilesReadThroughProperties) {
    TempDir dir;
    dir.write("plain.vsh", "attribute vec4 a_position; void main() { gl_Position = CC_MVPMatrix * a_position; }");
    dir.write("plain.fsh", "uniform vec4 u_color; void main() { gl_FragColor = u_color; }");
    const std::string file = dir.write("stone.material", R"(
material stone
{
    renderState
    {
        blend = true
        blendSrc = SRC_ALPHA
        blendDst = ONE_MINUS_SRC_ALPHA
    }
    technique first
    {
        pass
        {
            shader
            {
                vertexShader = )" + dir.path() + R"(plain.vsh
                fragmentShader = )" + dir.path() + R"(plain.fsh
                u_color = 1, 0.5, 0.25, 1
                u_scale = 2
            }
            renderState
            {
                depthTest = true
                cullFace = true
            }
        }
    }
    technique second
    {
        pass
        {
            shader
            {
                vertexShader = )" + dir.path() + R"(plain.vsh
                fragmentShader = )" + dir.path() + R"(plain.fsh
            }
        }
        pass
        {
            shader
            {
                vertexShader = )" + dir.path() + R"(plain.vsh
                fragmentShader = )" + dir.path() + R"(plain.fsh
            }
        }
    }
}
)");
    ASSERT_EQ(run("m = cc.Material:createWithFilename('" + file + "')"), "");
    expectValues({
        {"tolua.type(m)", "cc.Material"},
        {"m:getName()", "stone"},
        {"m:getTechniqueCount()", "2"},
        {"m:getTechnique():getName()", "first"},
        {"m:setTechnique('second'):getTechnique():getPassCount()", "2"},
        {"m:setTechnique('none'):getTechnique():getName()", "second"},
        {"m:getTechniqueByIndex(0):getPassByIndex(0):getGLProgramState():getUniformCount()", "2"},
    });
    auto* material = global<Material>("m");
    const RenderState::StateBlock* block = material->getStateBlock();
    EXPECT_TRUE(block->getBlend());
    EXPECT_EQ(block->getBlendFunc().src, 0x0302u);
    RenderState::StateBlock* passBlock = material->getTechniqueByIndex(0)->getPassByIndex(0)->getStateBlock();
    EXPECT_TRUE(passBlock->getDepthTest());
    EXPECT_TRUE(passBlock->getCullFace());

    // Files that give no material: nil and a line.
    const struct {
        const char* what;
        std::string text;
    } bad[] = {
        {"no material", "technique lonely\n{\n}\n"},
        {"unbalanced", "material m\n{\n technique t\n {\n"},
        {"a shader without files", "material m\n{\n technique t\n {\n pass\n {\n shader\n {\n }\n }\n }\n}\n"},
    };
    for (const auto& b : bad) {
        const std::string path = dir.write(std::string("bad") + std::to_string(&b - bad) + ".material", b.text);
        logs.clear();
        EXPECT_EQ(eval("cc.Material:createWithFilename('" + path + "')"), "nil") << b.what;
        EXPECT_TRUE(logs.contains("Material") || logs.contains("Properties")) << b.what;
    }
    logs.clear();
    EXPECT_EQ(eval("cc.Material:createWithFilename('" + dir.path() + "none.material')"), "nil");
    EXPECT_TRUE(logs.contains("Material: cannot read the material file"));
}

TEST_F(RenderingBindings, CamerasFromLua) {
    ASSERT_EQ(run("cam = cc.Camera:createPerspective(60, 1.5, 1, 1000)"), "");
    expectValues({
        {"tolua.type(cam)", "cc.Camera"},
        {"cam:getNearPlane()", "1"},
        {"cam:getType()", "1"},
        {"cc.Camera:createOrthographic(10, 10, -1, 1):getType()", "2"},
        {"cam:getCameraFlag()", "1"},
        {"cam:setCameraFlag(4):getCameraFlag()", "4"},
        {"cam:setDepth(200):getDepth()", "-56"},
        {"cam:setDepth(3):getRenderOrder()", "32515"},
        {"#cam:getViewProjectionMatrix()", "16"},
        {"#cam:getViewMatrix()", "16"},
        {"#cam:getProjectionMatrix()", "16"},
        {"cam:getProjectionMatrix() ~= cam:getProjectionMatrix()", "true"},
        {"cam:setPosition3D({x = 0, y = 0, z = 10}):lookAt({x = 0, y = 0, z = 0}) == cam", "true"},
        {"cam:lookAt({x = 0, y = 0, z = 0}, {x = 0, y = 1, z = 0}) == cam", "true"},
        {"string.format('%.2f', cam:projectGL({x = 0, y = 0, z = 0}).x)", "480.00"},
        {"string.format('%.2f', cam:project({x = 0, y = 0, z = 0}).y)", "320.00"},
        {"string.format('%.3f', cam:getDepthInView({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}))", "15.000"},
        {"cam:unproject({x = 480, y = 320, z = 0}).z > 8.9", "true"},
        {"cam:unproject({width = 960, height = 640}, {x = 480, y = 320, z = 1}, {}).z < -900", "true"},
        {"cam:unproject({}).x ~= nil", "true"},
        {"cam:isVisibleInFrustum(nil)", "false"},
        {"cam:setFrameBufferObject(nil) == cam", "true"},
        {"cam:setScene(nil) == cam", "true"},
        {"cam:initOrthographic(0, 10, -1, 1)", "false"},
        {"cam:initPerspective(60, 1, 5, 1)", "false"},
        {"cc.Camera:createPerspective(60, 0, 1, 10)", "nil"},
        {"cc.Camera:getVisitingCamera()", "nil"},
        {"cc.Camera:getDefaultCamera()", "nil"},
        {"cc.Camera:getDefaultViewport().width ~= nil", "true"},
        {"cam:isBrushValid()", "true"},
        {"cam:getBackgroundBrush():getBrushType()", "1"},
        {"type(cc.Camera.unproject)", "function"},
        {"type(cc.GLProgramState.setVertexAttribPointer)", "function"},
    });
    // A new scene's default camera puts the middle of the window in its
    // middle (the director's projection as a view sets it up).
    Director::getInstance()->setProjection(Director::Projection::_3D);
    expectValues({
        {"string.format('%.3f', cc.Scene:create():getDefaultCamera():projectGL({x = 480, y = 320, z = 0}).x)",
         "480.000"},
        {"string.format('%.3f', cc.Scene:create():getDefaultCamera():projectGL({x = 480, y = 320, z = 0}).y)",
         "320.000"},
        {"tolua.type(cc.Scene:create():getDefaultCamera())", "cc.Camera"},
    });
    expectRaised({
        {"cam:lookAt({}, {}, {})", "cc.Camera:lookAt has wrong number of arguments: 3, was expecting 1 \n"},
        {"cam:lookAt(5)", "invalid arguments in function 'lua_duroz2dx_Camera_lookAt'"},
        {"cam:setViewport({x = 0, y = 0, width = 1, height = 1})",
         "invalid arguments in function 'lua_duroz2dx_Camera_setViewport'"},
        {"cam:setViewport()", "cc.Camera:setViewport has wrong number of arguments: 0, was expecting 1 \n"},
        {"cc.Camera:setDefaultViewport({})", "invalid arguments in function 'lua_duroz2dx_Camera_setDefaultViewport'"},
        {"cc.Camera:getDefaultViewport(1)",
         "cc.Camera:getDefaultViewport has wrong number of arguments: 1, was expecting 0\n "},
        {"cam:setFrameBufferObject(cc.Node:create())",
         "invalid arguments in function 'lua_duroz2dx_Camera_setFrameBufferObject'"},
        {"cam:unproject(5)", "invalid arguments in function 'lua_duroz2dx_Camera_unproject'"},
        {"cam:unproject({}, {})", "cc.Camera:unproject has wrong number of arguments: 2, was expecting 3 \n"},
    });
    EXPECT_EQ(eval("select('#', cam:unproject({}, {}, 5))"), "0");
}

TEST_F(RenderingBindings, BackgroundBrushes) {
    expectValues({
        {"cc.CameraBackgroundBrush:createNoneBrush():getBrushType()", "0"},
        {"tolua.type(cc.CameraBackgroundBrush:createDepthBrush())", "cc.CameraBackgroundDepthBrush"},
        {"cc.CameraBackgroundBrush:createDepthBrush(0.5):getBrushType()", "1"},
        {"tolua.type(cc.CameraBackgroundBrush:createColorBrush({r = 1, g = 0, b = 0, a = 1}, 1))",
         "cc.CameraBackgroundColorBrush"},
        {"tolua.type(cc.CameraBackgroundSkyBoxBrush:create())", "cc.CameraBackgroundSkyBoxBrush"},
        {"cc.CameraBackgroundSkyBoxBrush:create():isValid()", "false"},
        {"cc.CameraBackgroundSkyBoxBrush:create():setActived(false):isActived()", "false"},
        {"cc.CameraBackgroundSkyBoxBrush:create('a', 'b', 'c', 'd', 'e', 'f')", "nil"},
        {"cc.CameraBackgroundBrush:createSkyboxBrush('a', 'b', 'c', 'd', 'e', 'f')", "nil"},
        {"cc.CameraBackgroundSkyBoxBrush:create():setTexture(nil):isValid()", "false"},
        {"cc.CameraBackgroundBrush:new():isValid()", "true"},
        {"cc.CameraBackgroundBrush:new():init()", "true"},
        {"cc.CameraBackgroundColorBrush:create({r = 0, g = 1, b = 0, a = 1}, 1):setDepth(0.5):getBrushType()", "2"},
    });
    // A camera's colour brush comes back as itself, with its base's functions.
    ASSERT_EQ(run("cam = cc.Camera:create(); cam:setBackgroundBrush(cc.CameraBackgroundColorBrush:create({}, 1))"), "");
    expectValues({
        {"tolua.type(cam:getBackgroundBrush())", "cc.CameraBackgroundColorBrush"},
        {"cam:getBackgroundBrush():setColor({r = 1}):setDepth(1) ~= nil", "true"},
        {"cam:getBackgroundBrush():drawBackground(cam) ~= nil", "true"},
        {"cam:clearBackground() == cam", "true"},
    });
    expectRaised({
        {"cc.CameraBackgroundBrush:createDepthBrush(1, 2)",
         "cc.CameraBackgroundBrush:createDepthBrush has wrong number of arguments: 2, was expecting 0\n "},
        {"cc.CameraBackgroundBrush:createDepthBrush('x')",
         "invalid arguments in function 'lua_duroz2dx_CameraBackgroundBrush_createDepthBrush'"},
        {"cc.CameraBackgroundSkyBoxBrush:create('a', 'b', 'c')",
         "cc.CameraBackgroundSkyBoxBrush:create has wrong number of arguments: 3, was expecting 6"},
    });
}

TEST_F(RenderingBindings, LightsFromLua) {
    ASSERT_EQ(run("spot = cc.SpotLight:create({x = 0, y = -1, z = 0}, {x = 1, y = 2, z = 3}, {r = 255}, 0.5, 1, 10)"),
              "");
    expectValues({
        {"tolua.type(cc.DirectionLight:create({x = 0, y = 0, z = -1}, {r = 255, g = 0, b = 0}))",
         "cc.DirectionLight"},
        {"spot:getLightType()", "2"},
        {"cc.AmbientLight:create({r = 1, g = 2, b = 3}):getLightType()", "3"},
        {"cc.PointLight:create({x = 1, y = 1, z = 1}, {}, 5):getRange()", "5"},
        {"cc.DirectionLight:new():getLightType()", "0"},
        {"spot:getPosition3D().z", "3"},
        {"spot:getColor().r", "255"},
        {"spot:setIntensity(0.5):getIntensity()", "0.5"},
        {"spot:setEnabled(false):isEnabled()", "false"},
        {"spot:setLightFlag(2.7):getLightFlag()", "2"},
        {"math.abs(spot:getCosInnerAngle() - math.cos(0.5)) < 1e-6", "true"},
        {"spot:setInnerAngle(0):getCosInnerAngle()", "1"},
        {"spot:getDirection() ~= spot:getDirection()", "true"},
        {"math.abs(spot:getDirectionInWorld().y + 1) < 1e-4", "true"},
        // No constructor of its own: what the class table finds is the node's.
        {"cc.BaseLight.new == cc.Node.new", "true"},
        {"cc.BaseLight.create == cc.Node.create", "true"},
        {"spot:getReferenceCount() > 0", "true"},
    });
    expectRaised({
        {"cc.SpotLight:create({}, {}, {}, 1, 2)",
         "cc.SpotLight:create has wrong number of arguments: 5, was expecting 6\n "},
        {"cc.DirectionLight:create({x = 0, y = 0, z = -1}, 5)",
         "invalid arguments in function 'lua_duroz2dx_DirectionLight_create'"},
        {"spot:setRange()", "cc.SpotLight:setRange has wrong number of arguments: 0, was expecting 1 \n"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

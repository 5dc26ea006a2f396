#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glx.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/BuiltinShaders.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TrianglesCommand.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderTarget.h"

namespace duroz2d {
namespace {

// Draws into a 64 x 64 framebuffer under Xvfb and reads chosen pixels back.
class GLRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* why = frame.unavailable()) {
            GTEST_SKIP() << why;
        }
        target = &frame.target();
        target->clear(Color4F(0, 0, 0, 1));
        white = test::makeSolidTexture(Color4B::WHITE);
    }

    void TearDown() override {
        // Programs and textures go while their context is current.
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        GL::deleteTexture(white);
        Director::destroyInstance();
    }

    // A quad from (x0, y0) to (x1, y1) in one colour.
    V3F_C4B_T2F_Quad* solidQuad(float x0, float y0, float x1, float y1, const Color4B& color) {
        quadData.push_back(std::make_unique<V3F_C4B_T2F_Quad>());
        V3F_C4B_T2F_Quad& q = *quadData.back();
        q.tl = {Vec3(x0, y1, 0), color, Tex2F(0, 0)};
        q.bl = {Vec3(x0, y0, 0), color, Tex2F(0, 1)};
        q.tr = {Vec3(x1, y1, 0), color, Tex2F(1, 0)};
        q.br = {Vec3(x1, y0, 0), color, Tex2F(1, 1)};
        return &q;
    }

    QuadCommand* quadCommand(V3F_C4B_T2F_Quad* quad, float globalZ, const Mat4& mv = Mat4::IDENTITY) {
        commands.push_back(std::make_unique<QuadCommand>());
        GLProgramState* state =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        commands.back()->init(globalZ, white, state, BlendFunc::ALPHA_PREMULTIPLIED, quad, 1, mv, 0);
        return commands.back().get();
    }

    // A character map of 8 x 8 cells from '0', cut from a PNG of one colour
    // `cells` cells wide, showing the text with its bottom-left corner at (x, y).
    Label* charMapLabel(const test::TempDir& dir, const Color4B& color, uint32_t cells, const std::string& text,
                        float x, float y) {
        std::vector<unsigned char> png = test::encodeSolidRgbaPng(8 * cells, 8, color.r, color.g, color.b, color.a);
        Label* label = Label::createWithCharMap(dir.write("cells.png", std::string(png.begin(), png.end())), 8, 8, '0');
        if (label) {
            label->setString(text);
            label->setAnchorPoint(Vec2::ZERO);
            label->setPosition(x, y);
        }
        return label;
    }

    static void expectColor(const Color4B& actual, const Color4B& expected) {
        EXPECT_NEAR(actual.r, expected.r, 2);
        EXPECT_NEAR(actual.g, expected.g, 2);
        EXPECT_NEAR(actual.b, expected.b, 2);
    }

    test::OffscreenFrame frame{64, 64};
    test::RenderTarget* target = nullptr;
    GLuint white = 0;
    Renderer renderer;
    std::vector<std::unique_ptr<V3F_C4B_T2F_Quad>> quadData;
    std::vector<std::unique_ptr<QuadCommand>> commands;
};

TEST_F(GLRenderTest, EveryBuiltInProgramCompilesAndLinks) {
    for (const BuiltinShader& shader : builtinShaders()) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(shader.name);
        ASSERT_NE(program, nullptr) << shader.name;
        EXPECT_NE(program->getProgram(), 0u) << shader.name;
    }
}

TEST_F(GLRenderTest, AShaderThatDoesNotCompileIsRefusedWithItsLog) {
    test::LogCapture logs;
    GLProgram program;
    EXPECT_FALSE(program.initWithByteArrays("void main() { gl_Position = undeclared; }", "void main() {}"));
    EXPECT_NE(program.getVertexShaderLog(), "");
    EXPECT_EQ(GLProgram::createWithByteArrays("void main() {}", "void main() { nonsense }"), nullptr);
}

TEST_F(GLRenderTest, AProgramMadeWithoutAContextCompilesAtItsFirstUseWithOne) {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    GLXContext current = glXGetCurrentContext();
    glXMakeContextCurrent(display, None, None, nullptr);
    GLProgram* program = GLProgram::createWithByteArrays(
        "attribute vec4 a_position; void main() { gl_Position = CC_MVPMatrix * a_position; }",
        "uniform vec4 u_color; void main() { gl_FragColor = u_color; }");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getProgram(), 0u);
    ASSERT_TRUE(glXMakeContextCurrent(display, drawable, drawable, current));
    program->use();
    EXPECT_NE(program->getProgram(), 0u);
    EXPECT_NE(program->getUniform("u_color"), nullptr);
}

TEST_F(GLRenderTest, ProgramsFindTheirUniformsAndFixedAttributes) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    ASSERT_NE(program->getUniform("u_color"), nullptr);
    EXPECT_EQ(program->getUniform("u_color")->type, static_cast<GLenum>(GL_FLOAT_VEC4));
    EXPECT_GE(program->getBuiltinUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), 0);
    EXPECT_EQ(program->getUniform("CC_MVPMatrix"), nullptr);  // built-ins are not user uniforms
    ASSERT_NE(program->getVertexAttrib("a_position"), nullptr);
    EXPECT_EQ(program->getVertexAttrib("a_position")->index, 0u);
    GLProgram* textured = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    EXPECT_EQ(textured->getAttribLocation("a_texCoord"), GLProgram::VERTEX_ATTRIB_TEX_COORD);
}

TEST_F(GLRenderTest, AQuadCommandDrawsWhereItsVerticesAre) {
    renderer.addCommand(quadCommand(solidQuad(16, 16, 48, 48, Color4B::RED), 0));
    renderer.render();
    expectColor(target->pixel(32, 32), Color4B::RED);
    expectColor(target->pixel(17, 47), Color4B::RED);
    expectColor(target->pixel(8, 8), Color4B::BLACK);
    expectColor(target->pixel(56, 32), Color4B::BLACK);
}

TEST_F(GLRenderTest, TheModelViewMovesTheQuad) {
    Mat4 moved;
    Mat4::createTranslation(32, 0, 0, &moved);
    renderer.addCommand(quadCommand(solidQuad(0, 0, 16, 16, Color4B::GREEN), 0, moved));
    renderer.render();
    expectColor(target->pixel(40, 8), Color4B::GREEN);
    expectColor(target->pixel(8, 8), Color4B::BLACK);
}

TEST_F(GLRenderTest, BatchedQuadsAreAllDrawnWithOneCall) {
    renderer.addCommand(quadCommand(solidQuad(0, 0, 16, 16, Color4B::RED), 0));
    renderer.addCommand(quadCommand(solidQuad(32, 32, 48, 48, Color4B::BLUE), 0));
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    expectColor(target->pixel(8, 8), Color4B::RED);
    expectColor(target->pixel(40, 40), Color4B::BLUE);
}

// Quads take their indices from the shared ones, from a vertex that is a
// multiple of four: a triangle of three vertices between them moves the
// quads after it on, and the batch that mixes both is still one draw.
TEST_F(GLRenderTest, QuadsAfterATriangleOfTheSameMaterialShareItsDraw) {
    V3F_C4B_T2F triangle[3] = {{Vec3(20, 0, 0), Color4B::GREEN, Tex2F(0, 0)},
                               {Vec3(30, 0, 0), Color4B::GREEN, Tex2F(0, 0)},
                               {Vec3(20, 10, 0), Color4B::GREEN, Tex2F(0, 0)}};
    unsigned short triangleIndices[3] = {0, 1, 2};
    TrianglesCommand trianglesCommand;
    trianglesCommand.init(0, white,
                          GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP),
                          BlendFunc::ALPHA_PREMULTIPLIED, {triangle, triangleIndices, 3, 3}, Mat4::IDENTITY, 0);
    renderer.addCommand(quadCommand(solidQuad(0, 0, 16, 16, Color4B::RED), 0));
    renderer.addCommand(&trianglesCommand);
    renderer.addCommand(quadCommand(solidQuad(32, 32, 48, 48, Color4B::BLUE), 0));
    renderer.addCommand(quadCommand(solidQuad(48, 0, 64, 16, Color4B::WHITE), 0));
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    EXPECT_EQ(renderer.getDrawnVertices(), 6 + 3 + 6 + 6);
    expectColor(target->pixel(8, 8), Color4B::RED);
    expectColor(target->pixel(22, 2), Color4B::GREEN);
    expectColor(target->pixel(28, 8), Color4B::BLACK);
    expectColor(target->pixel(40, 40), Color4B::BLUE);
    expectColor(target->pixel(56, 8), Color4B::WHITE);
    expectColor(target->pixel(40, 8), Color4B::BLACK);
}

// prepare() readies the triangles before the frame is cleared; what comes
// after a custom command is read when it is drawn, so code the custom
// command runs may still change it.
TEST_F(GLRenderTest, APreparedFrameDrawsAfterTheClearAndReadsLaterQuadsWhenDrawn) {
    V3F_C4B_T2F_Quad* later = solidQuad(32, 32, 48, 48, Color4B::RED);
    CustomCommand recolour;
    recolour.init(0);
    recolour.func = [later] { later->tl.colors = later->bl.colors = later->tr.colors = later->br.colors = Color4B::BLUE; };
    renderer.addCommand(quadCommand(solidQuad(0, 0, 16, 16, Color4B::GREEN), 0));
    renderer.addCommand(&recolour);
    renderer.addCommand(quadCommand(later, 0));
    renderer.prepare();
    target->clear(Color4F(0, 0, 0, 1));
    renderer.render();
    expectColor(target->pixel(8, 8), Color4B::GREEN);
    expectColor(target->pixel(40, 40), Color4B::BLUE);
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
}

// A batch past the part size goes to the GL in parts: every quad is still
// drawn, the first part's and the last one's alike.
TEST_F(GLRenderTest, ALargeBatchIsDrawnInPartsThatLeaveNoQuadOut) {
    const int quads = static_cast<int>(Renderer::kDrawPartIndices / 6) + 2;
    // One pixel each, 64 a row.
    for (int i = 0; i < quads; ++i) {
        const float x = static_cast<float>(i % 64);
        const float y = static_cast<float>(i / 64);
        renderer.addCommand(quadCommand(solidQuad(x, y, x + 1, y + 1, Color4B::RED), 0));
    }
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
    EXPECT_EQ(renderer.getDrawnVertices(), quads * 6);
    expectColor(target->pixel(0, 0), Color4B::RED);
    const int last = quads - 1;
    expectColor(target->pixel(last % 64, last / 64), Color4B::RED);
    expectColor(target->pixel(quads % 64, quads / 64), Color4B::BLACK);
}

TEST_F(GLRenderTest, TheHigherGlobalZIsDrawnOnTop) {
    renderer.addCommand(quadCommand(solidQuad(0, 0, 40, 40, Color4B::RED), 1));
    renderer.addCommand(quadCommand(solidQuad(20, 20, 60, 60, Color4B::BLUE), 0));
    renderer.render();
    expectColor(target->pixel(30, 30), Color4B::RED);
    expectColor(target->pixel(50, 50), Color4B::BLUE);
}

TEST_F(GLRenderTest, AProgramStateSendsItsUniformsAndAttributes) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    GLProgramState* state = GLProgramState::create(program);
    static GLfloat triangle[] = {0, 0, 64, 0, 0, 64};
    state->setUniformVec4("u_color", Vec4(0, 1, 0, 1));
    state->setUniformFloat("u_pointSize", 1);
    state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 2, GL_FLOAT, GL_FALSE, 0, triangle);
    CustomCommand command;
    command.init(0);
    command.func = [&] {
        GL::blendFunc(GL_ONE, GL_ZERO);
        state->apply(Mat4::IDENTITY);
        GL::drawArrays(GL_TRIANGLES, 0, 3);
    };
    renderer.addCommand(&command);
    renderer.render();
    expectColor(target->pixel(8, 8), Color4B::GREEN);
    expectColor(target->pixel(60, 60), Color4B::BLACK);
}

TEST_F(GLRenderTest, TheMVPProgramMovesVerticesByTheModelView) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    GLProgramState* state = GLProgramState::create(program);
    static GLfloat triangle[] = {0, 0, 16, 0, 0, 16};
    state->setUniformVec4("u_color", Vec4(1, 1, 0, 1));
    state->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 2, GL_FLOAT, GL_FALSE, 0, triangle);
    Mat4 moved;
    Mat4::createTranslation(40, 40, 0, &moved);
    state->apply(moved);
    GL::drawArrays(GL_TRIANGLES, 0, 3);
    expectColor(target->pixel(42, 42), Color4B::YELLOW);
    expectColor(target->pixel(2, 2), Color4B::BLACK);
}

TEST_F(GLRenderTest, ClearingKeepsTheDepthWritesOfTheDepthTest) {
    renderer.setDepthTest(true);
    renderer.clear();
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_EQ(writes, GL_TRUE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    renderer.setDepthTest(false);
    renderer.clear();
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_EQ(writes, GL_FALSE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(GLRenderTest, ARedSpriteIsDrawnWhereItStands) {
    auto* red = new Texture2D();
    ASSERT_TRUE(red->initWithCustomData(test::makeSolidTexture(Color4B::RED), 1, 1, true, Size(1, 1),
                                        PixelFormat::RGBA8888));
    red->autorelease();
    Sprite* sprite = Sprite::createWithTexture(red);
    sprite->setScale(20);
    sprite->setPosition(32, 32);
    sprite->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    expectColor(target->pixel(32, 32), Color4B::RED);
    expectColor(target->pixel(24, 40), Color4B::RED);
    expectColor(target->pixel(18, 32), Color4B::BLACK);
    expectColor(target->pixel(32, 46), Color4B::BLACK);
}

// Batched sprites, a draw node and a colour layer draw from their own
// memory; none leaves an attribute array on it, so a later draw that reads
// arrays it did not point (a script's, through module gl) reads none of it.
TEST_F(GLRenderTest, NoDrawLeavesAnAttributeArrayOnItsMemory) {
    auto* red = new Texture2D();
    ASSERT_TRUE(red->initWithCustomData(test::makeSolidTexture(Color4B::RED), 1, 1, true, Size(1, 1),
                                        PixelFormat::RGBA8888));
    red->autorelease();
    Sprite* sprite = Sprite::createWithTexture(red);
    sprite->setScale(8);
    sprite->setPosition(8, 8);
    sprite->visit(&renderer, Mat4::IDENTITY, 0);
    DrawNode* node = DrawNode::create(1);
    node->drawSolidRect(Vec2(40, 40), Vec2(60, 60), Color4F::GREEN);
    node->drawPoint(Vec2(30, 30), 4, Color4F::BLUE);
    node->visit(&renderer, Mat4::IDENTITY, 0);
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 4, 4);
    layer->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    expectColor(target->pixel(8, 8), Color4B::RED);
    expectColor(target->pixel(50, 50), Color4B::GREEN);
    for (GLuint index = 0; index < 16; ++index) {
        GLint enabled = -1;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << "attribute array " << index;
    }
}

TEST_F(GLRenderTest, ASpriteOfAnImageFileShowsTheImage) {
    test::TempDir dir;
    std::vector<unsigned char> png = test::encodeSolidRgbaPng(8, 8, 0, 255, 0, 255);
    Sprite* sprite = Sprite::create(dir.write("green.png", std::string(png.begin(), png.end())));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(40, 40);
    sprite->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    expectColor(target->pixel(44, 44), Color4B::GREEN);
    expectColor(target->pixel(36, 44), Color4B::BLACK);
    expectColor(target->pixel(44, 50), Color4B::BLACK);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

TEST_F(GLRenderTest, ACharacterMapLabelDrawsItsLetters) {
    test::TempDir dir;
    Label* label = charMapLabel(dir, Color4B::RED, 2, "0101", 4, 4);
    ASSERT_NE(label, nullptr);
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    expectColor(target->pixel(6, 6), Color4B::RED);
    expectColor(target->pixel(34, 10), Color4B::RED);
    expectColor(target->pixel(38, 6), Color4B::BLACK);
    expectColor(target->pixel(6, 14), Color4B::BLACK);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

TEST_F(GLRenderTest, AFontLabelShowsItsGlyphsInTheTextColour) {
    Label* label = Label::createWithSystemFont("H", "DejaVu Sans", 40);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(0, 255, 0, 255));
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(4, 4);
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    int lit = 0;
    int wrongColour = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color4B p = target->pixel(x, y);
            lit += p.g > 200 ? 1 : 0;
            wrongColour += p.r > 40 || p.b > 40 ? 1 : 0;
        }
    }
    // The two stems and the bar of an H, and nothing but the text colour.
    EXPECT_GT(lit, 100);
    EXPECT_EQ(wrongColour, 0);
    expectColor(target->pixel(60, 60), Color4B::BLACK);
}

TEST_F(GLRenderTest, AColourLayerFillsItsRectangle) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 32, 16);
    layer->setPosition(16, 8);
    layer->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    expectColor(target->pixel(20, 10), Color4B::BLUE);
    expectColor(target->pixel(47, 23), Color4B::BLUE);
    expectColor(target->pixel(50, 10), Color4B::BLACK);
    expectColor(target->pixel(20, 30), Color4B::BLACK);
}

TEST_F(GLRenderTest, AGradientLayerGoesFromItsStartColourAtTheTopToItsEnd) {
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    layer->setContentSize(Size(64, 64));
    layer->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    const Color4B top = target->pixel(32, 62);
    const Color4B bottom = target->pixel(32, 1);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_LT(bottom.r, 15);
}

TEST_F(GLRenderTest, ADrawNodeDrawsALineAndAFilledRectangle) {
    DrawNode* node = DrawNode::create(1);
    node->drawLine(Vec2(0, 10.5f), Vec2(64, 10.5f), Color4F::GREEN);
    node->drawSolidRect(Vec2(40, 40), Vec2(60, 60), Color4F::RED);
    node->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    expectColor(target->pixel(5, 10), Color4B::GREEN);
    expectColor(target->pixel(50, 10), Color4B::GREEN);
    expectColor(target->pixel(5, 20), Color4B::BLACK);
    expectColor(target->pixel(50, 50), Color4B::RED);
    expectColor(target->pixel(30, 50), Color4B::BLACK);
}

TEST_F(GLRenderTest, AnAtlasDrawsItsQuadsWithTheProgramInUse) {
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithCustomData(test::makeSolidTexture(Color4B::WHITE), 1, 1, true, Size(1, 1),
                                            PixelFormat::RGBA8888));
    TextureAtlas* atlas = TextureAtlas::createWithTexture(texture, 2);
    texture->release();
    atlas->updateQuad(*solidQuad(0, 0, 16, 16, Color4B::RED), 0);
    atlas->updateQuad(*solidQuad(32, 32, 48, 48, Color4B::GREEN), 1);
    CustomCommand command;
    command.init(0);
    command.func = [atlas] {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
        program->use();
        program->setUniformsForBuiltins(Mat4::IDENTITY);
        GL::blendFunc(GL_ONE, GL_ZERO);
        atlas->drawQuads();
    };
    renderer.addCommand(&command);
    renderer.render();
    expectColor(target->pixel(8, 8), Color4B::RED);
    expectColor(target->pixel(40, 40), Color4B::GREEN);
    expectColor(target->pixel(24, 24), Color4B::BLACK);
}

TEST_F(GLRenderTest, ADrawNodeDotIsRound) {
    DrawNode* node = DrawNode::create();
    node->drawDot(Vec2(32, 32), 20, Color4F::WHITE);
    node->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    expectColor(target->pixel(32, 32), Color4B::WHITE);
    expectColor(target->pixel(32, 50), Color4B::WHITE);
    // The corner of its square lies outside the circle.
    expectColor(target->pixel(14, 14), Color4B::BLACK);
}

// ---- Label effects ----

// A white DejaVu Sans label standing with its bottom-left corner at (x, y).
Label* effectLabel(const std::string& text, float size, float x, float y) {
    Label* label = Label::createWithSystemFont(text, "DejaVu Sans", size);
    if (label) {
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(x, y);
    }
    return label;
}

// The middle of a letter's quad in the target's pixels, for a label placed by effectLabel.
Vec2 letterMiddle(const Label* label, size_t letter) {
    const LabelLetterQuad& quad = label->getLetterQuads().at(letter);
    return label->getPosition() + quad.position + Vec2(quad.size.width / 2, quad.size.height / 2);
}

TEST_F(GLRenderTest, AShadowFallsAtItsOffsetInItsColourBehindTheText) {
    Label* label = effectLabel("I", 40, 8, 16);
    ASSERT_NE(label, nullptr);
    label->enableShadow(Color4B(0, 0, 255, 255), Size(8, -8));
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    const Vec2 stem = letterMiddle(label, 0);
    const int x = static_cast<int>(stem.x);
    const int y = static_cast<int>(stem.y);
    expectColor(target->pixel(x, y), Color4B::WHITE);
    expectColor(target->pixel(x + 8, y - 8), Color4B::BLUE);
    expectColor(target->pixel(x - 8, y + 8), Color4B::BLACK);
    expectColor(target->pixel(x + 8, y + 8), Color4B::BLACK);
}

TEST_F(GLRenderTest, ABitmapLetterCastsAShadowInTheShadowColourNotItsOwn) {
    test::TempDir dir;
    Label* label = charMapLabel(dir, Color4B::RED, 1, "0", 20, 30);
    ASSERT_NE(label, nullptr);
    label->enableShadow(Color4B(0, 255, 0, 255), Size(10, -10));
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    expectColor(target->pixel(24, 34), Color4B::RED);
    expectColor(target->pixel(34, 24), Color4B::GREEN);
    expectColor(target->pixel(14, 44), Color4B::BLACK);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

TEST_F(GLRenderTest, AHalfTransparentBitmapLetterIsBlendedOnce) {
    test::TempDir dir;
    Label* label = charMapLabel(dir, Color4B(255, 255, 255, 128), 1, "0", 20, 20);
    ASSERT_NE(label, nullptr);
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    // Half white over black: its alpha applied once, not to colours already premultiplied by it.
    EXPECT_NEAR(target->pixel(24, 24).r, 128, 3);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

TEST_F(GLRenderTest, AnUnderlineRunsUnderTheTextAndAStrikethroughAcrossItsGaps) {
    Label* label = effectLabel("I I", 24, 8, 24);
    ASSERT_NE(label, nullptr);
    label->enableUnderline();
    label->enableStrikethrough();
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    ASSERT_EQ(label->getLines().size(), 1u);
    const LabelLine& line = label->getLines()[0];
    const float gapX = (letterMiddle(label, 0).x + letterMiddle(label, 1).x) / 2;
    const auto x = static_cast<int>(gapX);
    const float bottom = label->getPosition().y;
    // Between the two letters: the underline below the baseline, the
    // strikethrough at the middle, nothing between them.
    std::vector<int> lit;
    for (int y = static_cast<int>(bottom + line.baseline) - 6; y < static_cast<int>(bottom + line.top); ++y) {
        if (target->pixel(x, y).r > 128) {
            lit.push_back(y);
        }
    }
    ASSERT_FALSE(lit.empty());
    EXPECT_LT(lit.front(), bottom + line.baseline);
    EXPECT_GT(lit.back(), bottom + line.baseline + 4);
    EXPECT_LT(lit.size(), 8u);
    expectColor(target->pixel(x, static_cast<int>(bottom + line.baseline + 2)), Color4B::BLACK);
    // Past the line's end there is no bar.
    expectColor(target->pixel(static_cast<int>(label->getPosition().x + line.x + line.width) + 3,
                              lit.front()), Color4B::BLACK);
}

TEST_F(GLRenderTest, AGlowLightsThePixelsJustOutsideTheGlyphs) {
    Label* label = effectLabel("I", 40, 20, 12);
    ASSERT_NE(label, nullptr);
    label->enableGlow(Color4B(0, 255, 0, 255));
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    const LabelLetterQuad& stem = label->getLetterQuads().at(0);
    const Vec2 middle = letterMiddle(label, 0);
    const auto y = static_cast<int>(middle.y);
    const auto right = static_cast<int>(label->getPosition().x + stem.position.x + stem.size.width);
    const auto left = static_cast<int>(label->getPosition().x + stem.position.x);
    expectColor(target->pixel(static_cast<int>(middle.x), y), Color4B::WHITE);
    for (int x : {right + 1, left - 2}) {
        const Color4B halo = target->pixel(x, y);
        EXPECT_GT(halo.g, 200) << x;
        EXPECT_LT(halo.r, 60) << x;
    }
    expectColor(target->pixel(right + 12, y), Color4B::BLACK);
}

TEST_F(GLRenderTest, AnOutlineRingsTheGlyphsInItsColourAroundTheTextColour) {
    Label* label = effectLabel("I", 40, 20, 8);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(0, 255, 0, 255));
    label->enableOutline(Color4B(255, 0, 0, 255), 3);
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    // Where the stem's fill lies: the second batch drawn.
    ASSERT_EQ(label->getDrawnPages()->getBatchCount(), 2u);
    const V3F_C4B_T2F_Quad& fill = label->getDrawnPages()->getBatch(1).quads.at(0);
    const Vec2 at = label->getPosition();
    const auto left = static_cast<int>(at.x + fill.bl.vertices.x);
    const auto right = static_cast<int>(at.x + fill.tr.vertices.x);
    const auto bottom = static_cast<int>(at.y + fill.bl.vertices.y);
    const auto middleY = static_cast<int>(at.y + (fill.bl.vertices.y + fill.tr.vertices.y) / 2);
    expectColor(target->pixel((left + right) / 2, middleY), Color4B::GREEN);
    for (const auto& ring : {std::make_pair(right + 1, middleY), std::make_pair(left - 2, middleY),
                             std::make_pair((left + right) / 2, bottom - 2)}) {
        const Color4B p = target->pixel(ring.first, ring.second);
        EXPECT_GT(p.r, 200) << ring.first << "," << ring.second;
        EXPECT_LT(p.g, 60) << ring.first << "," << ring.second;
    }
    expectColor(target->pixel(right + 8, middleY), Color4B::BLACK);
}

TEST_F(GLRenderTest, ABlurredShadowFadesOutBeyondTheSharpShadowsEdge) {
    Label* label = effectLabel("I", 40, 8, 8);
    ASSERT_NE(label, nullptr);
    label->enableShadow(Color4B(0, 0, 255, 255), Size(16, 0), 4);
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    const LabelLetterQuad& stem = label->getLetterQuads().at(0);
    const auto y = static_cast<int>(letterMiddle(label, 0).y);
    // The sharp shadow's stem would end at this column.
    const auto edge = static_cast<int>(label->getPosition().x + stem.position.x + stem.size.width) + 16;
    const auto middle = static_cast<int>(letterMiddle(label, 0).x) + 16;
    EXPECT_GT(target->pixel(middle, y).b, 120);
    const Color4B soft = target->pixel(edge + 1, y);
    EXPECT_GT(soft.b, 15);
    EXPECT_LT(soft.b, 200);
    EXPECT_LT(target->pixel(edge + 3, y).b, soft.b);
    expectColor(target->pixel(edge + 6, y), Color4B::BLACK);
    expectColor(target->pixel(static_cast<int>(letterMiddle(label, 0).x), y), Color4B::WHITE);
}

TEST_F(GLRenderTest, ABlurredShadowOfABitmapLetterFadesOutBeyondItsEdge) {
    test::TempDir dir;
    Label* label = charMapLabel(dir, Color4B::RED, 1, "0", 16, 24);
    ASSERT_NE(label, nullptr);
    label->enableShadow(Color4B(0, 255, 0, 255), Size(12, 0), 4);
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    // The letter covers 16 to 24, its sharp shadow 28 to 36.
    expectColor(target->pixel(20, 28), Color4B::RED);
    expectColor(target->pixel(32, 28), Color4B::GREEN);
    const Color4B soft = target->pixel(38, 28);
    EXPECT_GT(soft.g, 15);
    EXPECT_LT(soft.g, 200);
    expectColor(target->pixel(41, 28), Color4B::BLACK);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

TEST_F(GLRenderTest, ALabelWhoseGlyphsWereRemadeTwiceBetweenFramesStillShowsThem) {
    // A size no other test uses, so that the label's atlases are its own and
    // go as soon as it leaves them: the third may take the first's place in memory.
    Label* label = effectLabel("I", 37, 20, 12);
    ASSERT_NE(label, nullptr);
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    label->enableBold();
    label->disableEffect(LabelEffect::BOLD);
    target->clear(Color4F(0, 0, 0, 1));
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    const Vec2 middle = letterMiddle(label, 0);
    expectColor(target->pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), Color4B::WHITE);
}

// The letter's sprite draws it in the text colour from the glyph page's
// coverage, and the label no longer draws it where it stood.
TEST_F(GLRenderTest, AMovedLetterSpriteShowsTheLetterAtItsNewPlaceOnly) {
    Label* label = effectLabel("II", 40, 4, 16);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B::RED);
    const Vec2 first = letterMiddle(label, 0);
    const Vec2 second = letterMiddle(label, 1);
    Sprite* letter = label->getLetter(0);
    ASSERT_NE(letter, nullptr);
    letter->setPosition(letter->getPosition() + Vec2(30, 0));
    label->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    const auto at = [this](const Vec2& point) {
        return target->pixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    expectColor(at(first), Color4B::BLACK);
    expectColor(at(first + Vec2(30, 0)), Color4B::RED);
    expectColor(at(second), Color4B::RED);
}

}  // namespace
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/Director.h"
#include "engine/renderer/BuiltinShaders.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"

namespace duroz2d {
namespace {

// Without a GL context: programs are made without GL objects, and states
// keep their values for when they are applied.
class GLProgramStateTest : public ::testing::Test {
protected:
    ~GLProgramStateTest() override {
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    GLProgram* program() {
        return GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    }

    // A texture that owns a made-up GL name; nothing is deleted without a context.
    Texture2D* texture(GLuint name) {
        auto* made = new Texture2D();
        made->initWithCustomData(name, 1, 1, true, Size(1, 1), PixelFormat::RGBA8888);
        made->autorelease();
        return made;
    }
};

TEST_F(GLProgramStateTest, TheCacheHoldsEveryBuiltInProgramByName) {
    for (const BuiltinShader& shader : builtinShaders()) {
        EXPECT_NE(GLProgramCache::getInstance()->getGLProgram(shader.name), nullptr) << shader.name;
    }
    EXPECT_NE(GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor_noMVP"), nullptr);
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("no such program"), nullptr);
}

TEST_F(GLProgramStateTest, AddedProgramsReplaceThoseOfTheirKey) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* mine = GLProgram::create();
    cache->addGLProgram(mine, "mine");
    EXPECT_EQ(cache->getGLProgram("mine"), mine);
    GLProgram* other = GLProgram::create();
    cache->addGLProgram(other, "mine");
    EXPECT_EQ(cache->getGLProgram("mine"), other);
    EXPECT_EQ(mine->getReferenceCount(), 1u);
}

TEST_F(GLProgramStateTest, ANewCacheIsEmpty) {
    GLProgramCache empty;
    EXPECT_EQ(empty.getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR), nullptr);
}

TEST_F(GLProgramStateTest, UniformValuesAreKeptByName) {
    GLProgramState* state = GLProgramState::create(program());
    state->setUniformFloat("u_alpha", 0.5f);
    state->setUniformVec4("u_color", Vec4(1, 2, 3, 4));
    state->setUniformInt("u_mode", 3);
    ASSERT_NE(state->getUniformValue("u_color"), nullptr);
    EXPECT_EQ(state->getUniformValue("u_color")->getType(), UniformValue::Type::VEC4);
    EXPECT_EQ(state->getUniformValue("u_color")->getFloats(), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(state->getUniformValue("u_alpha")->getFloats(), std::vector<float>{0.5f});
    EXPECT_EQ(state->getUniformValue("u_mode")->getInt(), 3);
    EXPECT_EQ(state->getUniformValue("u_other"), nullptr);
    EXPECT_EQ(state->getUniformCount(), 3);
}

TEST_F(GLProgramStateTest, ASecondValueReplacesTheFirst) {
    GLProgramState* state = GLProgramState::create(program());
    state->setUniformInt("u_value", 3);
    state->setUniformVec2("u_value", Vec2(5, 6));
    EXPECT_EQ(state->getUniformValue("u_value")->getType(), UniformValue::Type::VEC2);
    EXPECT_EQ(state->getUniformCount(), 1);
}

TEST_F(GLProgramStateTest, LocationsAndNamesAreKeptApart) {
    GLProgramState* state = GLProgramState::create(program());
    state->setUniformInt(3, 5);
    state->setUniformInt("3", 6);
    EXPECT_EQ(state->getUniformValue(3)->getInt(), 5);
    EXPECT_EQ(state->getUniformValue("3")->getInt(), 6);
}

TEST_F(GLProgramStateTest, ArraysAreCopiedAndANullArrayKeepsNothing) {
    GLProgramState* state = GLProgramState::create(program());
    std::vector<Vec2> points = {Vec2(1, 2), Vec2(3, 4)};
    state->setUniformVec2v("u_points", 2, points.data());
    points[0] = Vec2(9, 9);
    EXPECT_EQ(state->getUniformValue("u_points")->getFloats(), (std::vector<float>{1, 2, 3, 4}));
    state->setUniformVec3v("u_none", 4, nullptr);
    EXPECT_TRUE(state->getUniformValue("u_none")->getFloats().empty());
}

TEST_F(GLProgramStateTest, SamplersKeepTheirUnits) {
    GLProgramState* state = GLProgramState::create(program());
    state->setUniformTexture("CC_Texture1", texture(11));
    state->setUniformTexture("u_mask", texture(12));
    state->setUniformTexture("u_noise", 13u);
    state->setUniformTexture("u_mask", 14u);
    EXPECT_EQ(state->getUniformValue("CC_Texture1")->getTextureUnit(), 1u);
    EXPECT_EQ(state->getUniformValue("CC_Texture1")->getTextureId(), 11u);
    EXPECT_EQ(state->getUniformValue("u_mask")->getTextureUnit(), 4u);
    EXPECT_EQ(state->getUniformValue("u_mask")->getTextureId(), 14u);
    EXPECT_EQ(state->getUniformValue("u_noise")->getTextureUnit(), 5u);
}

TEST_F(GLProgramStateTest, ATextureValueHoldsItsTexture) {
    GLProgramState* state = GLProgramState::create(program());
    Texture2D* held = texture(21);
    state->setUniformTexture("u_mask", held);
    EXPECT_EQ(held->getReferenceCount(), 2u);
    state->setUniformFloat("u_mask", 1.0f);
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

TEST_F(GLProgramStateTest, ACloneCopiesTheValuesAndGoesItsOwnWay) {
    GLProgramState* state = GLProgramState::create(program());
    state->setUniformFloat("u_alpha", 0.5f);
    GLProgramState* copy = state->clone();
    copy->setUniformFloat("u_alpha", 0.25f);
    EXPECT_EQ(copy->getGLProgram(), state->getGLProgram());
    EXPECT_EQ(state->getUniformValue("u_alpha")->getFloats(), std::vector<float>{0.5f});
    EXPECT_EQ(copy->getUniformValue("u_alpha")->getFloats(), std::vector<float>{0.25f});
}

TEST_F(GLProgramStateTest, ACallbackValueRunsWhenApplied) {
    GLProgram* linked = program();
    GLProgramState* state = GLProgramState::create(linked);
    int calls = 0;
    state->setUniformCallback(4, [&](GLProgram* p, Uniform*) {
        EXPECT_EQ(p, linked);
        ++calls;
    });
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(calls, 1);
}

TEST_F(GLProgramStateTest, AttributeFlagsFollowTheFixedIndices) {
    GLProgramState* state = GLProgramState::create(program());
    EXPECT_EQ(state->getVertexAttribsFlags(), 0u);
    float colors[4] = {};
    state->setVertexAttribPointer("a_color", 4, 0x1406, 0, 0, colors);
    state->setVertexAttribPointer("a_texCoord", 2, 0x1406, 0, 0, colors);
    EXPECT_EQ(state->getVertexAttribsFlags(), VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD);
    EXPECT_EQ(state->getVertexAttribCount(), 2);
    EXPECT_FALSE(state->isBatchable());
}

TEST_F(GLProgramStateTest, SharedStatesOnePerProgram) {
    GLProgramState* shared = GLProgramState::getOrCreateWithGLProgram(program());
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(program()), shared);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR), shared);
    EXPECT_NE(GLProgramState::create(program()), shared);
    EXPECT_TRUE(shared->isBatchable());
}

TEST_F(GLProgramStateTest, AnUnknownProgramNameHasNoState) {
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("no such program"), nullptr);
    EXPECT_EQ(GLProgramState::create(nullptr), nullptr);
}

TEST_F(GLProgramStateTest, ATextureWithAnAlphaTextureGetsAStateThatBindsIt) {
    Texture2D* colour = texture(31);
    Texture2D* alpha = texture(32);
    colour->setAlphaTexture(alpha);
    const char* name = GLProgram::SHADER_NAME_ETC1AS_POSITION_TEXTURE_COLOR_NO_MVP;
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(name, colour);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName(name, colour), state);
    EXPECT_NE(GLProgramState::getOrCreateWithGLProgramName(name), state);
    ASSERT_NE(state->getUniformValue("CC_Texture1"), nullptr);
    EXPECT_EQ(state->getUniformValue("CC_Texture1")->getTextureId(), 32u);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName(name, texture(33))->getUniformCount(), 0);
}

TEST_F(GLProgramStateTest, UnusedSharedStatesCanBeDropped) {
    GLProgramState* kept = GLProgramState::getOrCreateWithGLProgram(program());
    kept->retain();
    GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(program()), kept);
    kept->release();
}

TEST_F(GLProgramStateTest, AutoBindingsAreKept) {
    GLProgramState* state = GLProgramState::create(program());
    state->setParameterAutoBinding("u_world", "WORLD_MATRIX");
    EXPECT_EQ(state->getAutoBindings().at("u_world"), "WORLD_MATRIX");
}

TEST_F(GLProgramStateTest, ProgramsWithoutAContextAreMadeWithoutGLNames) {
    GLProgram* made = GLProgram::createWithByteArrays("void main() {}", "void main() {}");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getProgram(), 0u);
    EXPECT_EQ(made->getUniform("u_color"), nullptr);
    EXPECT_EQ(made->getUniformLocation("CC_MVPMatrix"), -1);
}

TEST_F(GLProgramStateTest, TheFixedAttributesHaveTheirIndices) {
    EXPECT_EQ(GLProgram::getFixedAttribIndex("a_position"), GLProgram::VERTEX_ATTRIB_POSITION);
    EXPECT_EQ(GLProgram::getFixedAttribIndex("a_color"), GLProgram::VERTEX_ATTRIB_COLOR);
    EXPECT_EQ(GLProgram::getFixedAttribIndex("a_texCoord"), GLProgram::VERTEX_ATTRIB_TEX_COORD);
    EXPECT_EQ(GLProgram::getFixedAttribIndex("a_other"), -1);
}

}  // namespace
}  // namespace duroz2d

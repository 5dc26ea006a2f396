#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {
namespace {

// Runs without a GL context: the renderer orders, batches and counts, and
// every GL call is skipped.
class RendererTest : public ::testing::Test {
protected:
    ~RendererTest() override {
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    // A custom command that records its name when the renderer runs it.
    CustomCommand* custom(const std::string& name, float globalZ) {
        customs.push_back(std::make_unique<CustomCommand>());
        CustomCommand* command = customs.back().get();
        command->init(globalZ);
        command->func = [this, name] { ran.push_back(name); };
        return command;
    }

    // A one-quad command.
    QuadCommand* quad(GLuint texture, GLProgramState* state, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED,
                      float globalZ = 0.0f) {
        quadData.push_back(std::make_unique<V3F_C4B_T2F_Quad>());
        quads.push_back(std::make_unique<QuadCommand>());
        QuadCommand* command = quads.back().get();
        command->init(globalZ, texture, state, blend, quadData.back().get(), 1, Mat4::IDENTITY, 0);
        return command;
    }

    GLProgramState* spriteState() {
        return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    }

    Renderer renderer;
    std::vector<std::string> ran;
    std::vector<std::unique_ptr<CustomCommand>> customs;
    std::vector<std::unique_ptr<V3F_C4B_T2F_Quad>> quadData;
    std::vector<std::unique_ptr<QuadCommand>> quads;
};

TEST_F(RendererTest, CommandsRunByGlobalZWithZeroInArrivalOrder) {
    for (auto [name, z] : std::vector<std::pair<std::string, float>>{
             {"zero a", 0}, {"plus two", 2}, {"minus one", -1}, {"zero b", 0}, {"minus five", -5}, {"plus one", 1},
             {"zero c", 0}}) {
        renderer.addCommand(custom(name, z));
    }
    renderer.render();
    EXPECT_EQ(ran, (std::vector<std::string>{"minus five", "minus one", "zero a", "zero b", "zero c", "plus one",
                                             "plus two"}));
}

TEST_F(RendererTest, EqualGlobalZKeepsArrivalOrderOnBothSides) {
    renderer.addCommand(custom("high first", 3));
    renderer.addCommand(custom("low first", -3));
    renderer.addCommand(custom("high second", 3));
    renderer.addCommand(custom("low second", -3));
    renderer.render();
    EXPECT_EQ(ran, (std::vector<std::string>{"low first", "low second", "high first", "high second"}));
}

TEST_F(RendererTest, RenderEmptiesTheQueueForTheNextFrame) {
    renderer.addCommand(custom("once", 0));
    renderer.render();
    renderer.render();
    EXPECT_EQ(ran, std::vector<std::string>{"once"});
}

TEST_F(RendererTest, CleanDropsTheQueuedCommandsUndrawn) {
    renderer.addCommand(custom("dropped", 0));
    renderer.clean();
    renderer.render();
    EXPECT_TRUE(ran.empty());
}

TEST_F(RendererTest, AGroupDrawsItsCommandsSortedWhereItStands) {
    GroupCommand group;
    group.init(1);
    renderer.addCommand(custom("after the group", 2));
    renderer.addCommand(&group);
    renderer.pushGroup(group.getRenderQueueID());
    EXPECT_EQ(renderer.getCurrentRenderQueueID(), group.getRenderQueueID());
    renderer.addCommand(custom("in group, high", 5));
    renderer.addCommand(custom("in group, low", -5));
    renderer.popGroup();
    renderer.addCommand(custom("before the group", 0));
    renderer.render();
    EXPECT_EQ(ran, (std::vector<std::string>{"before the group", "in group, low", "in group, high",
                                             "after the group"}));
}

TEST_F(RendererTest, GroupsHaveQueuesOfTheirOwn) {
    GroupCommand first;
    GroupCommand second;
    EXPECT_NE(first.getRenderQueueID(), second.getRenderQueueID());
    EXPECT_NE(first.getRenderQueueID(), 0);
}

TEST_F(RendererTest, PoppingTheMainQueueIsRefused) {
    renderer.popGroup();
    EXPECT_EQ(renderer.getCurrentRenderQueueID(), 0);
}

TEST_F(RendererTest, ConsecutiveQuadsOfOneMaterialAreOneDrawCall) {
    GLProgramState* state = spriteState();
    ASSERT_NE(state, nullptr);
    for (int i = 0; i < 3; ++i) {
        renderer.addCommand(quad(7, state));
    }
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    EXPECT_EQ(renderer.getDrawnVertices(), 18);
}

TEST_F(RendererTest, AnotherTextureBetweenQuadsSplitsTheBatch) {
    GLProgramState* state = spriteState();
    renderer.addCommand(quad(7, state));
    renderer.addCommand(quad(8, state));
    renderer.addCommand(quad(7, state));
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 3);
}

TEST_F(RendererTest, AnotherBlendFunctionOrProgramSplitsTheBatch) {
    GLProgramState* sprite = spriteState();
    GLProgramState* other = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    renderer.addCommand(quad(7, sprite));
    renderer.addCommand(quad(7, sprite, BlendFunc::ADDITIVE));
    renderer.addCommand(quad(7, other, BlendFunc::ADDITIVE));
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 3);
}

TEST_F(RendererTest, ACustomCommandBetweenQuadsEndsTheBatch) {
    GLProgramState* state = spriteState();
    renderer.addCommand(quad(7, state));
    renderer.addCommand(custom("between", 0));
    renderer.addCommand(quad(7, state));
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
    EXPECT_EQ(ran, std::vector<std::string>{"between"});
}

TEST_F(RendererTest, QuadsOfOneMaterialSortedTogetherByGlobalZShareADraw) {
    GLProgramState* state = spriteState();
    renderer.addCommand(quad(7, state, BlendFunc::ALPHA_PREMULTIPLIED, 1));
    renderer.addCommand(quad(8, state, BlendFunc::ALPHA_PREMULTIPLIED, 0));
    renderer.addCommand(quad(7, state, BlendFunc::ALPHA_PREMULTIPLIED, 1));
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
}

TEST_F(RendererTest, AStateWithValuesOfItsOwnIsDrawnAlone) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    GLProgramState* tinted = GLProgramState::create(program);
    tinted->setUniformVec4("u_tint", Vec4(1, 0, 0, 1));
    EXPECT_FALSE(tinted->isBatchable());
    renderer.addCommand(quad(7, tinted));
    renderer.addCommand(quad(7, tinted));
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
    EXPECT_EQ(quads[0]->getMaterialID(), TrianglesCommand::MATERIAL_ID_DO_NOT_BATCH);
}

TEST_F(RendererTest, SkippingBatchingDrawsACommandAlone) {
    GLProgramState* state = spriteState();
    QuadCommand* alone = quad(7, state);
    alone->setSkipBatching(true);
    renderer.addCommand(quad(7, state));
    renderer.addCommand(alone);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
}

TEST_F(RendererTest, TheCountersAddUpOverTheFrameUntilCleared) {
    renderer.addCommand(quad(7, spriteState()));
    renderer.addDrawnBatches(1);
    renderer.addDrawnVertices(4);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
    EXPECT_EQ(renderer.getDrawnVertices(), 10);
    renderer.clearDrawStats();
    EXPECT_EQ(renderer.getDrawnBatches(), 0);
    EXPECT_EQ(renderer.getDrawnVertices(), 0);
}

TEST_F(RendererTest, TrianglesCommandsBatchWithQuadsOfTheirMaterial) {
    V3F_C4B_T2F verts[3];
    unsigned short indices[3] = {0, 1, 2};
    TrianglesCommand::Triangles triangles;
    triangles.verts = verts;
    triangles.vertCount = 3;
    triangles.indices = indices;
    triangles.indexCount = 3;
    TrianglesCommand command;
    command.init(0, 7, spriteState(), BlendFunc::ALPHA_PREMULTIPLIED, triangles, Mat4::IDENTITY, 0);
    renderer.addCommand(quad(7, spriteState()));
    renderer.addCommand(&command);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    EXPECT_EQ(renderer.getDrawnVertices(), 9);
}

TEST_F(RendererTest, QuadsShareIndicesOfTwoTrianglesEach) {
    V3F_C4B_T2F_Quad two[2];
    QuadCommand command;
    command.init(0, 7, spriteState(), BlendFunc::ALPHA_PREMULTIPLIED, two, 2, Mat4::IDENTITY, 0);
    ASSERT_EQ(command.getIndexCount(), 12u);
    ASSERT_EQ(command.getVertexCount(), 8u);
    std::vector<unsigned short> indices(command.getIndices(), command.getIndices() + 12);
    EXPECT_EQ(indices, (std::vector<unsigned short>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
    EXPECT_EQ(command.getQuadCount(), 2);
    // The table reaches the last quad of a full batch, 65532 to 65535.
    const unsigned short* last = QuadCommand::sharedIndices() + (QuadCommand::MAX_QUADS - 1) * 6;
    EXPECT_EQ(std::vector<unsigned short>(last, last + 6),
              (std::vector<unsigned short>{65532, 65533, 65534, 65535, 65534, 65533}));
}

TEST_F(RendererTest, NothingToDrawIsNoDrawCall) {
    QuadCommand empty;
    empty.init(0, 7, spriteState(), BlendFunc::ALPHA_PREMULTIPLIED, nullptr, 0, Mat4::IDENTITY, 0);
    renderer.addCommand(&empty);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 0);
}

TEST_F(RendererTest, VisibilityAgainstTheProjection) {
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, 100, 0, 100, -1, 1, &projection);
    Director::getInstance()->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    Mat4 inside;
    Mat4::createTranslation(50, 50, 0, &inside);
    Mat4 beyond;
    Mat4::createTranslation(150, 50, 0, &beyond);
    Mat4 overlapping;
    Mat4::createTranslation(-5, -5, 0, &overlapping);
    EXPECT_TRUE(renderer.checkVisibility(inside, Size(10, 10)));
    EXPECT_FALSE(renderer.checkVisibility(beyond, Size(10, 10)));
    EXPECT_TRUE(renderer.checkVisibility(overlapping, Size(10, 10)));
}

}  // namespace
}  // namespace duroz2d

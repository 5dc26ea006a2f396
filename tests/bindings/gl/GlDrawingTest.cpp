// The gl scripts under scripts/, each drawing into a framebuffer it makes
// with gl functions on an off-screen GL context and reading pixels back.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>

#include "engine/2d/Director.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "tests/bindings/cc/CcBindingsFixture.h"
#include "tests/support/OffscreenGLContext.h"

namespace duroz2d {
namespace test {
namespace {

const std::string kScripts = std::string(DUROZ_TEST_DATA_DIR) + "/gl/scripts/";

class GlDrawingTest : public CcBindingsFixture {
protected:
    void SetUp() override {
        if (!context.available()) {
            GTEST_SKIP() << "no GL context on this display";
        }
        CcBindingsFixture::SetUp();
        ASSERT_EQ(run("package.path = '" + kScripts + "?.lua;' .. package.path"), "");
        // The drawing primitives draw under the director's matrices: one
        // unit a pixel of the scripts' 64 x 64 framebuffer.
        Mat4 projection;
        Mat4::createOrthographicOffCenter(0, 64, 0, 64, -1024, 1024, &projection);
        Director* director = Director::getInstance();
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
        director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    }

    void TearDown() override {
        if (!context.available()) {
            return;
        }
        CcBindingsFixture::TearDown();
        // Programs go while their context is current.
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    // The script's result, or its error.
    std::string runScript(const std::string& name) { return eval("dofile('" + kScripts + name + ".lua')"); }

    OffscreenGLContext context;
};

TEST_F(GlDrawingTest, BufferOffsetsAndIndexLists) { EXPECT_EQ(runScript("buffers"), "ok"); }

TEST_F(GlDrawingTest, TextureBytesInAndOut) { EXPECT_EQ(runScript("textures"), "ok"); }

TEST_F(GlDrawingTest, ColourStencilAndDepth) { EXPECT_EQ(runScript("buffer_kinds"), "ok"); }

TEST_F(GlDrawingTest, UniformsAndProgramQueries) { EXPECT_EQ(runScript("uniforms"), "ok"); }

TEST_F(GlDrawingTest, DrawingPrimitivesColoursAndPointSize) {
    EXPECT_EQ(runScript("draw_primitives"), "ok");
    // Their vertices were client memory of the call: no array is left on it.
    for (GLuint index = 0; index < 16; ++index) {
        GLint enabled = -1;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << "attribute array " << index;
    }
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

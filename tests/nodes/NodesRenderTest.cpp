#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/BuiltinShaders.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "nodes/VekLabel.h"
#include "nodes/VekLabelFont.h"
#include "nodes/VekParticleNode.h"
#include "nodes/VekShaderNode.h"
#include "nodes/VekSprite.h"
#include "nodes/VekSpriteBatchNode.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/RenderTarget.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace brinmar {
namespace {

// The project's vertex shader: the engine's own one for vertices that
// arrive in world space (as the sprite's do; the batch node's arrive in its
// own), with its define written out as a project file would hold it.
std::string worldSpaceVertexShader() {
    for (const BuiltinShader& shader : builtinShaders()) {
        if (std::string(shader.name) == GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP) {
            return std::string("#define ") + shader.defines + "\n" + shader.vertex;
        }
    }
    return "";
}

// Stand-ins for the project's fragment shaders, against the "uparams" the
// nodes feed them.
// "uparams" as colour, where the texture covers.
const char* const kHSLProbe = R"(
uniform vec4 uparams;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = vec4(uparams.x / 6.0, uparams.y, uparams.z, 1.0) * texture2D(CC_Texture0, v_texCoord).a;
}
)";
// The texture coordinates and the first uniform as colour.
const char* const kShaderNodeProbe = R"(
uniform vec4 uparams;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = vec4(v_texCoord.x, v_texCoord.y, uparams.x, 1.0);
}
)";

// Draws the game's nodes into a 64 x 64 framebuffer under Xvfb and reads
// chosen pixels back.
class NodesRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* why = frame.unavailable()) {
            GTEST_SKIP() << why;
        }
        target = &frame.target();
        target->clear(Color4F(0, 0, 0, 1));
        const std::string root = scratch.path().string() + "/";
        const std::string vertexShader = worldSpaceVertexShader();
        ASSERT_FALSE(vertexShader.empty());
        for (const auto& [name, text] : {std::pair<const char*, std::string>{"shaders/extshader.vsh", vertexShader},
                                         {"shaders/hsl.fsh", kHSLProbe},
                                         {"shaders/probe.fsh", kShaderNodeProbe}}) {
            write(root + name, text);
        }
    }

    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::getInstance()->getTextureCache()->removeAllTextures();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    static void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    std::string png(const std::string& name, const std::vector<unsigned char>& bytes) {
        return dir.write(name, std::string(bytes.begin(), bytes.end()));
    }

    // A square image of `side` pixels whose outer `border` pixels are green
    // and the rest red.
    std::string framedImage(uint32_t side, uint32_t border) {
        test::PngSpec framed;
        framed.width = framed.height = side;
        framed.colorType = 6;  // RGBA
        for (uint32_t y = 0; y < side; ++y) {
            for (uint32_t x = 0; x < side; ++x) {
                const bool edge = x < border || y < border || x >= side - border || y >= side - border;
                framed.samples.insert(framed.samples.end(), {static_cast<unsigned char>(edge ? 0 : 255),
                                                         static_cast<unsigned char>(edge ? 255 : 0), 0, 255});
            }
        }
        return png("framed.png", test::encodePng(framed));
    }

    void render(Node* node) {
        node->visit(&renderer, Mat4::IDENTITY, 0);
        renderer.render();
    }

    static void expectColor(const Color4B& actual, const Color4B& expected, int tolerance = 3) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
    }

    test::ScratchDirectory scratch;
    test::TempDir dir;
    test::OffscreenFrame frame{64, 64};
    test::RenderTarget* target = nullptr;
    Renderer renderer;
};

TEST_F(NodesRenderTest, AWipedSpriteDrawsItsLeftPartOnly) {
    VekSprite* sprite = VekSprite::create(png("red.png", test::encodeSolidRgbaPng(16, 16, 255, 0, 0, 255)));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(2);
    render(sprite);
    expectColor(target->pixel(24, 16), Color4B::RED);
    target->clear(Color4F(0, 0, 0, 1));
    sprite->setProcess(true, 0.5f);
    render(sprite);
    expectColor(target->pixel(8, 16), Color4B::RED);
    expectColor(target->pixel(24, 16), Color4B::BLACK);
}

TEST_F(NodesRenderTest, NineSliceBordersKeepTheirPixels) {
    VekSprite* sprite = VekSprite::create(framedImage(12, 4));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setContentSize(Size(48, 48));
    sprite->setScale9mode(4);
    render(sprite);
    expectColor(target->pixel(2, 24), Color4B::GREEN);
    expectColor(target->pixel(24, 2), Color4B::GREEN);
    expectColor(target->pixel(46, 24), Color4B::GREEN);
    // Stretched as a whole, the border would reach x = 16.
    expectColor(target->pixel(12, 24), Color4B::RED);
    expectColor(target->pixel(24, 24), Color4B::RED);
    expectColor(target->pixel(52, 24), Color4B::BLACK);
}

TEST_F(NodesRenderTest, ANineSliceBatchStretchesItsMiddleOnly) {
    VekSpriteBatchNode* batch = VekSpriteBatchNode::createWithScale9(framedImage(12, 4).c_str(), 4);
    ASSERT_NE(batch, nullptr);
    batch->setContentSize(Size(48, 48));
    batch->setPosition(24, 24);
    render(batch);
    expectColor(target->pixel(2, 24), Color4B::GREEN);
    expectColor(target->pixel(46, 24), Color4B::GREEN);
    expectColor(target->pixel(24, 46), Color4B::GREEN);
    expectColor(target->pixel(12, 24), Color4B::RED);
    expectColor(target->pixel(24, 24), Color4B::RED);
    expectColor(target->pixel(52, 24), Color4B::BLACK);
}

TEST_F(NodesRenderTest, StampedTilesAreDrawnAndARemovedOneIsGone) {
    const std::string path = png("tile.png", test::encodeSolidRgbaPng(8, 8, 0, 0, 255, 255));
    VekSpriteBatchNode* batch = VekSpriteBatchNode::create(path.c_str());
    ASSERT_NE(batch, nullptr);
    batch->setTileMode(false);
    VekSprite* tile = batch->getReuseSpriteByFrame(SpriteFrame::createWithTexture(batch->getTexture(), Rect(0, 0, 8, 8)));
    ASSERT_NE(tile, nullptr);
    for (int tag = 0; tag < 3; ++tag) {
        tile->setPosition(4 + 16.0f * tag, 4);
        batch->addChild(tile, 0, tag);
    }
    render(batch);
    expectColor(target->pixel(4, 4), Color4B::BLUE);
    expectColor(target->pixel(12, 4), Color4B::BLACK);
    expectColor(target->pixel(20, 4), Color4B::BLUE);
    expectColor(target->pixel(36, 4), Color4B::BLUE);
    target->clear(Color4F(0, 0, 0, 1));
    batch->removeTile(1);
    render(batch);
    expectColor(target->pixel(20, 4), Color4B::BLACK);
    expectColor(target->pixel(36, 4), Color4B::BLUE);
}

TEST_F(NodesRenderTest, AShaderNodeRunsTheProjectShaderOverItsQuad) {
    VekShaderNode* node = VekShaderNode::create("probe", Size(64, 64));
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->getGLProgram(), nullptr);
    node->setShaderUniform4f(1, 0, 0, 0);
    render(node);
    // The first texture coordinate runs up the height, the second falls
    // along the width.
    expectColor(target->pixel(1, 1), Color4B(0, 255, 255, 255), 12);
    expectColor(target->pixel(62, 1), Color4B(0, 0, 255, 255), 12);
    expectColor(target->pixel(1, 62), Color4B(255, 255, 255, 255), 12);
    expectColor(target->pixel(62, 62), Color4B(255, 0, 255, 255), 12);
}

TEST_F(NodesRenderTest, AnHSLSpriteSendsItsValuesToTheProjectShader) {
    VekSprite* sprite = VekSprite::create(png("white.png", test::encodeSolidRgbaPng(8, 8, 255, 255, 255, 255)));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(32, 32);
    sprite->setScale(4);
    sprite->setHValue(180);
    sprite->setSValue(100);
    sprite->setLValue(50);
    render(sprite);
    expectColor(target->pixel(32, 32), Color4B(128, 255, 128, 255));
    expectColor(target->pixel(2, 2), Color4B::BLACK);
}

// The brightest pixel of a rectangle of the target.
int brightest(test::RenderTarget& target, int x0, int y0, int x1, int y1) {
    int best = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            best = std::max(best, static_cast<int>(target.pixel(x, y).g));
        }
    }
    return best;
}

TEST_F(NodesRenderTest, LabelGlyphsFallInsideTheirBox) {
    VekLabelFont* font = VekLabelFont::createFont(0, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    font->setFontSuitable(0, 100, 48, 0, 0, 0, 0);  // drawn at 48, shown at 24
    VekLabel* label = VekLabel::createWithFont("HH", font, 24);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(8, 8);
    render(label);
    const Size& size = label->getContentSize();
    ASSERT_GT(size.width, 10);
    ASSERT_LT(size.width, 48) << "the letters scaled to 24 points";
    const int right = 8 + static_cast<int>(size.width);
    const int top = 8 + static_cast<int>(size.height);
    EXPECT_GT(brightest(*target, 8, 8, right, top), 200) << "glyphs in the box";
    EXPECT_LT(brightest(*target, right + 2, 0, 64, 64), 10) << "nothing right of it";
    EXPECT_LT(brightest(*target, 0, top + 2, 64, 64), 10) << "nothing above it";
}

TEST_F(NodesRenderTest, AParticleIsDrawnAtItsScaledPlaceInTheNodesColour) {
    const std::string white = png("dot.png", test::encodeSolidRgbaPng(8, 8, 255, 255, 255, 255));
    VekParticleNode* node = VekParticleNode::create(white, 1, -1);
    ASSERT_NE(node, nullptr);
    node->setPositionType(ParticleSystem::PositionType::GROUPED);
    node->setPosition(16, 32);
    node->setStartSize(8);
    node->setEndSize(8);
    node->setLife(100);
    node->setStartColor(Color4F(1, 1, 1, 1));
    node->setEndColor(Color4F(1, 1, 1, 1));
    node->addParticles(1);
    node->getParticleData().posx[0] = 8;
    node->getParticleData().posy[0] = 0;
    node->setPosValues(Vec2::ZERO, Vec2(2, 1));
    node->setColor(Color3B(255, 0, 0));
    node->updateParticleQuads();
    render(node);
    expectColor(target->pixel(32, 32), Color4B::RED);
    expectColor(target->pixel(23, 32), Color4B::BLACK);  // not at its unscaled place
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

#include <gtest/gtest.h>

#include <string>

#include "tests/bindings/cc/FrameBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Text textures made from Lua, drawn into the 64 x 64 frame and read back:
// a full block (U+2588) of DejaVu Sans inks a solid box, so where the ink
// lands says how the text was laid out in the texture's box.
class TextTextureRender : public FrameBindingsFixture {
protected:
    // A 64 x 64 texture of one block in the alignment, shown by a sprite
    // over the whole frame.
    void showBlock(int hAlignment, int vAlignment) {
        ASSERT_EQ(run("t = cc.Texture2D:new()\n"
                      "made = t:initWithString('\\226\\150\\136', 'DejaVu Sans', 24, {width = 64, height = 64}, " +
                      std::to_string(hAlignment) + ", " + std::to_string(vAlignment) +
                      ")\n"
                      "local s = cc.Sprite:createWithTexture(t)\n"
                      "s:setAnchorPoint({x = 0, y = 0})\n"
                      "local scene = cc.Scene:create()\n"
                      "scene:addChild(s)\n"
                      "cc.Director:getInstance():runWithScene(scene)\n"),
                  "");
        ASSERT_EQ(eval("made"), "true");
        director->stepFrame(0.0f);
    }

    bool inked(int x, int y) { return target->pixel(x, y).r > 200; }
};

TEST_F(TextTextureRender, TheTextLandsWhereItsAlignmentsPutIt) {
    const struct {
        int h, v;
        int x, y;  // a pixel inside the block
        int clearX, clearY;  // one the block does not reach
    } cases[] = {
        {0, 0, 4, 56, 56, 8},   // left, top
        {2, 2, 58, 6, 6, 58},   // right, bottom
        {1, 1, 32, 32, 4, 4},   // centred both ways
    };
    for (const auto& c : cases) {
        showBlock(c.h, c.v);
        EXPECT_TRUE(inked(c.x, c.y)) << "alignment " << c.h << "," << c.v;
        EXPECT_FALSE(inked(c.clearX, c.clearY)) << "alignment " << c.h << "," << c.v;
    }
    EXPECT_EQ(eval("t:getPixelsWide() .. 'x' .. t:getPixelsHigh() .. ' ' .. t:getStringForFormat()"), "64x64 RGBA8888");
}

// Without a box the texture takes the text's own extent; a face that is
// not installed falls back as a label's system font does.
TEST_F(TextTextureRender, WithoutABoxTheTextureFitsTheText) {
    ASSERT_EQ(run("t = cc.Texture2D:new()\n"
                  "made = t:initWithString('WW', 'No Such Face', 20)"),
              "");
    EXPECT_EQ(eval("made"), "true");
    EXPECT_EQ(eval("t:getPixelsWide() > 20 and t:getPixelsWide() < 60 and t:getPixelsHigh() > 15 and "
                   "t:getPixelsHigh() < 40"),
              "true");
}

TEST_F(TextTextureRender, DrawInRectAndAtPointDrawAtOnce) {
    ASSERT_EQ(run("t = cc.Texture2D:new()\n"
                  "t:initWithString('\\226\\150\\136', 'DejaVu Sans', 24, {width = 16, height = 16}, 1, 1)\n"),
              "");
    target->clear(Color4F(0, 0, 0, 1));
    ASSERT_EQ(run("t:drawInRect({x = 0, y = 0, width = 64, height = 64})"), "");
    EXPECT_TRUE(inked(32, 32));  // the block's middle, stretched over the frame
    target->clear(Color4F(0, 0, 0, 1));
    ASSERT_EQ(run("t:drawAtPoint({x = 40, y = 40})"), "");
    EXPECT_TRUE(inked(48, 48));
    EXPECT_FALSE(inked(20, 20));
}

TEST_F(TextTextureRender, TextThatCannotBeDrawnIsRefusedWithALine) {
    expectValues({
        {"cc.Texture2D:new():initWithString('\\255\\254', 'DejaVu Sans', 20)", "false"},
        {"cc.Texture2D:new():initWithString('Hi', 'DejaVu Sans', 0)", "false"},
        {"cc.Texture2D:new():initWithString('', 'DejaVu Sans', 20)", "false"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

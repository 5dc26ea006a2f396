#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Label.h"
#include "engine/2d/LabelPages.h"
#include "engine/base/Vector.h"
#include "engine/renderer/Renderer.h"
#include "tests/support/ScratchDirectory.h"

namespace duroz2d {
namespace test {

inline const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Labels of every font kind without a display, held by the test, with what
// a draw of one queues: a scratch folder holds a bitmap font ("A" and "B"
// on a white page) and a character map of 8 x 8 white cells for "0" to "3".
class LabelFixture : public ::testing::Test {
protected:
    // The bitmap font file's text.
    static const char* const kFnt;

    void SetUp() override;
    void TearDown() override;

    void write(const std::string& name, const std::string& bytes);

    Label* held(Label* label);
    Label* ttf(const std::string& text, float size = 20);
    Label* systemFont(const std::string& text);
    Label* bitmapFont(const std::string& text);
    Label* charMap(const std::string& text);

    // What the label itself queues in one draw.
    const LabelPages& draw(Label* label);

    ScratchDirectory _scratch;
    Renderer _renderer;
    Vector<Label*> _labels;
};

}  // namespace test
}  // namespace duroz2d

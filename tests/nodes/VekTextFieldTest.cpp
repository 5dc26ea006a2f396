// The game's text field takes what the input method hands the attached
// field, and takes a colour as a plain node.
#include <gtest/gtest.h>

#include "engine/platform/IMEDispatcher.h"
#include "nodes/VekTextFieldTTF.h"
#include "tests/nodes/NodesFixture.h"

namespace duroz2d {
namespace brinmar {
namespace {

using VekTextFieldTest = test::NodesFixture;

TEST_F(VekTextFieldTest, TypingReachesTheAttachedFieldOnly) {
    VekTextFieldTTF* field = VekTextFieldTTF::create("name?", Size(200, 30), TextHAlignment::LEFT, "Arial", 20);
    VekTextFieldTTF* other = VekTextFieldTTF::create("", Size(200, 30), TextHAlignment::LEFT, "Arial", 20);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->Label::getString(), "name?") << "the placeholder is shown";
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    ime->dispatchInsertText("zz", 2);  // nothing attached
    EXPECT_TRUE(field->attachWithIME());
    ime->dispatchInsertText("ab", 2);
    ime->dispatchInsertText("c", 1);
    EXPECT_EQ(field->getString(), "abc");
    ime->dispatchInsertText("\xc3\xa9", 2);
    ime->dispatchDeleteBackward();  // the whole two-byte character
    ime->dispatchDeleteBackward();
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_TRUE(other->attachWithIME());
    ime->dispatchInsertText("x", 1);
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(other->getString(), "x");
    EXPECT_TRUE(other->detachWithIME());
    EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
}

TEST_F(VekTextFieldTest, AColourIsANodeColour) {
    VekTextFieldTTF* field = VekTextFieldTTF::create("", Size(100, 20), TextHAlignment::LEFT, "Arial", 12);
    const Color4B text = field->getTextColor();
    field->setColor(Color3B::RED);
    EXPECT_EQ(field->getDisplayedColor(), Color3B::RED);
    EXPECT_EQ(field->getTextColor(), text);
}

}  // namespace
}  // namespace brinmar
}  // namespace duroz2d

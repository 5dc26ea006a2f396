#include <gtest/gtest.h>

#include <ostream>

#include "engine/base/Types.h"

namespace duroz2d {
namespace {

struct ByteToFloatCase {
    GLubyte byte;
    float value;
};

void PrintTo(const ByteToFloatCase& c, std::ostream* out) { *out << static_cast<int>(c.byte); }

class ColorByteToFloat : public ::testing::TestWithParam<ByteToFloatCase> {};

TEST_P(ColorByteToFloat, FullByteIsOne) {
    const ByteToFloatCase& c = GetParam();
    const Color4F color(Color4B(c.byte, c.byte, c.byte, c.byte));
    EXPECT_FLOAT_EQ(color.r, c.value);
    EXPECT_FLOAT_EQ(color.a, c.value);
    const Color4F fromThree(Color3B(c.byte, 0, 0));
    EXPECT_FLOAT_EQ(fromThree.r, c.value);
    EXPECT_EQ(fromThree.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorByteToFloat,
                         ::testing::Values(ByteToFloatCase{255, 1.0f}, ByteToFloatCase{0, 0.0f},
                                           ByteToFloatCase{51, 0.2f}, ByteToFloatCase{102, 0.4f}));

TEST(Color, EveryByteSurvivesTheTripThroughFloat) {
    for (int value = 0; value <= 255; ++value) {
        const auto byte = static_cast<GLubyte>(value);
        const Color4B original(byte, static_cast<GLubyte>(255 - value), byte, byte);
        EXPECT_EQ(Color4B(Color4F(original)), original) << value;
    }
}

struct FloatToByteCase {
    float value;
    GLubyte byte;
};

void PrintTo(const FloatToByteCase& c, std::ostream* out) { *out << c.value; }

class ColorFloatToByte : public ::testing::TestWithParam<FloatToByteCase> {};

TEST_P(ColorFloatToByte, RoundsAndClamps) {
    const FloatToByteCase& c = GetParam();
    EXPECT_EQ(Color4B(Color4F(c.value, 0, 0, c.value)).r, c.byte);
    EXPECT_EQ(Color3B(Color4F(0, c.value, 0, 1)).g, c.byte);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorFloatToByte,
                         ::testing::Values(FloatToByteCase{1.0f, 255}, FloatToByteCase{0.0f, 0},
                                           FloatToByteCase{0.5f, 128}, FloatToByteCase{0.499f, 127},
                                           FloatToByteCase{1.5f, 255}, FloatToByteCase{-0.2f, 0}));

TEST(Color, ThreeAndFourByteFormsConvert) {
    EXPECT_EQ(Color4B(Color3B(1, 2, 3)), Color4B(1, 2, 3, 255));
    EXPECT_EQ(Color4B(Color3B(1, 2, 3), 7).a, 7);
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
}

TEST(Color, NamedConstantsAgreeAcrossForms) {
    const Color3B named[] = {Color3B::WHITE, Color3B::YELLOW, Color3B::BLUE, Color3B::GREEN, Color3B::RED,
                             Color3B::MAGENTA, Color3B::BLACK, Color3B::ORANGE, Color3B::GRAY};
    const Color4B bytes[] = {Color4B::WHITE, Color4B::YELLOW, Color4B::BLUE, Color4B::GREEN, Color4B::RED,
                             Color4B::MAGENTA, Color4B::BLACK, Color4B::ORANGE, Color4B::GRAY};
    const Color4F floats[] = {Color4F::WHITE, Color4F::YELLOW, Color4F::BLUE, Color4F::GREEN, Color4F::RED,
                              Color4F::MAGENTA, Color4F::BLACK, Color4F::ORANGE, Color4F::GRAY};
    for (size_t i = 0; i < sizeof(named) / sizeof(named[0]); ++i) {
        EXPECT_EQ(bytes[i], Color4B(named[i])) << i;
        EXPECT_EQ(floats[i], Color4F(bytes[i])) << i;
        EXPECT_EQ(Color3B(floats[i]), named[i]) << i;
    }
    EXPECT_EQ(Color3B::WHITE, Color3B(255, 255, 255));
    EXPECT_EQ(Color4F::WHITE, Color4F(1, 1, 1, 1));
}

TEST(BlendFunc, ConstantsCarryTheGLFactors) {
    EXPECT_EQ(BlendFunc::DISABLE, (BlendFunc{1, 0}));
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED, (BlendFunc{1, 0x0303}));
    EXPECT_EQ(BlendFunc::ALPHA_NON_PREMULTIPLIED, (BlendFunc{0x0302, 0x0303}));
    EXPECT_EQ(BlendFunc::ADDITIVE, (BlendFunc{0x0302, 1}));
    EXPECT_LT(BlendFunc::DISABLE, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_FALSE(BlendFunc::ADDITIVE < BlendFunc::ADDITIVE);
}

// Scripts and font definitions pass alignments as these integers; 0 is the default of both.
static_assert(static_cast<int>(TextHAlignment::LEFT) == 0 && static_cast<int>(TextHAlignment::RIGHT) == 2,
              "horizontal alignment values");
static_assert(static_cast<int>(TextVAlignment::TOP) == 0 && static_cast<int>(TextVAlignment::BOTTOM) == 2,
              "vertical alignment values");

TEST(VertexRecords, QuadCornersLieInIndexOrder) {
    V3F_C4B_T2F_Quad quad{};
    quad.bl.vertices = Vec3(1, 2, 3);
    quad.br.texCoords = Tex2F(0.5f, 1);
    const auto* corners = reinterpret_cast<const V3F_C4B_T2F*>(&quad);
    EXPECT_EQ(corners[1].vertices, Vec3(1, 2, 3));
    EXPECT_EQ(corners[3].texCoords, Tex2F(0.5f, 1));
    EXPECT_EQ(quad.tl.colors, Color4B(0, 0, 0, 0));
}

TEST(Acceleration, IsAPlainZeroedRecord) {
    const Acceleration a;
    EXPECT_EQ(a.x, 0.0);
    EXPECT_EQ(a.timestamp, 0.0);
    const Acceleration b{0.25, -1.0, 9.8, 12.5};
    EXPECT_EQ(b.z, 9.8);
    EXPECT_EQ(b.timestamp, 12.5);
}

}  // namespace
}  // namespace duroz2d

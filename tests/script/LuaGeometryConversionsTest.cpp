#include <gtest/gtest.h>

#include <cfloat>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "script/LuaGeometryConversions.h"
#include "tests/script/TableConversionFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Fields joined by ",", floats and 32-bit integers with every digit that tells them apart.
std::string join(std::initializer_list<double> fields) {
    std::ostringstream out;
    out.precision(10);
    const char* separator = "";
    for (double field : fields) {
        out << separator << field;
        separator = ",";
    }
    return out.str();
}

std::string describe(const Vec2& v) { return join({v.x, v.y}); }
std::string describe(const Vec3& v) { return join({v.x, v.y, v.z}); }
std::string describe(const Vec4& v) { return join({v.x, v.y, v.z, v.w}); }
std::string describe(const Quaternion& q) { return join({q.x, q.y, q.z, q.w}); }
std::string describe(const Size& s) { return join({s.width, s.height}); }
std::string describe(const Rect& r) { return join({r.origin.x, r.origin.y, r.size.width, r.size.height}); }
std::string describe(const Color3B& c) { return join({double(c.r), double(c.g), double(c.b)}); }
std::string describe(const Color4B& c) { return join({double(c.r), double(c.g), double(c.b), double(c.a)}); }
std::string describe(const Color4F& c) { return join({c.r, c.g, c.b, c.a}); }
std::string describe(const Tex2F& t) { return join({t.u, t.v}); }
std::string describe(const BlendFunc& f) { return join({double(f.src), double(f.dst)}); }
std::string describe(const AffineTransform& t) { return join({t.a, t.b, t.c, t.d, t.tx, t.ty}); }

using GeometryTables = TableConversionFixture;

TEST_F(GeometryTables, KeyedReadersTakeNamedNumbersAndDefaults) {
    expectReads<Vec2>(luaToVec2, describe, Vec2(9, 9),
                      {{"{x = 1}", "1,0"},
                       {"{1, 2}", "0,0"},
                       {"{x = '2.5', y = 'abc'}", "2.5,0"},
                       {"{x = true, y = {}}", "0,0"},
                       {"setmetatable({}, {__index = {x = 7}})", "7,0"},
                       {"{x = 2^200, y = -2^200}", "inf,-inf"},
                       {"{x = 3.4028235e38, y = -3.4028235e38}", "3.402823466e+38,-3.402823466e+38"},
                       {"{x = 0.1}", "0.1000000015,0"}});
    expectReads<Vec3>(luaToVec3, describe, Vec3(9, 9, 9), {{"{x = 1, y = 2, z = 3}", "1,2,3"}, {"{z = -1}", "0,0,-1"}});
    expectReads<Vec4>(luaToVec4, describe, Vec4(9, 9, 9, 9), {{"{x = 1, y = 2, z = 3, w = 4}", "1,2,3,4"}, {"{}", "0,0,0,0"}});
    expectReads<Quaternion>(luaToQuaternion, describe, Quaternion(9, 9, 9, 9), {{"{w = 1}", "0,0,0,1"}});
    expectReads<Size>(luaToSize, describe, Size(9, 9), {{"{width = 3}", "3,0"}, {"{x = 1, y = 2}", "0,0"}});
    expectReads<Rect>(luaToRect, describe, Rect(9, 9, 9, 9),
                      {{"{x = 1, y = 2, width = 3, height = 4}", "1,2,3,4"}, {"{height = 4}", "0,0,0,4"}});
    expectReads<Color3B>(luaToColor3B, describe, Color3B(9, 9, 9),
                         {{"{r = 300, g = -1, b = 255.9}", "44,255,255"},
                          {"{r = 2^40, g = 0/0, b = '16'}", "0,0,16"},
                          {"{}", "0,0,0"}});
    expectReads<Color4B>(luaToColor4B, describe, Color4B(9, 9, 9, 9),
                         {{"{r = 300, g = -1, b = 255.9}", "44,255,255,255"}, {"{a = 0}", "0,0,0,0"}});
    expectReads<Color4F>(luaToColor4F, describe, Color4F(9, 9, 9, 9),
                         {{"{r = 1, g = 0.5, b = 0}", "1,0.5,0,0"}, {"{r = 2, a = -1}", "2,0,0,-1"}});
    expectReads<Tex2F>(luaToTex2F, describe, Tex2F(9, 9), {{"{u = 0.5, v = 1}", "0.5,1"}, {"{v = 2}", "0,2"}});
    expectReads<BlendFunc>(luaToBlendFunc, describe, BlendFunc{9, 9},
                           {{"{src = 1, dst = 771}", "1,771"},
                            {"{src = -1, dst = 2^32 + 3}", "4294967295,3"},
                            {"{dst = 770.9}", "0,770"}});
    expectReads<AffineTransform>(luaToAffineTransform, describe, AffineTransform{9, 9, 9, 9, 9, 9},
                                 {{"{a = 1, b = 2, c = 3, d = 4, tx = 5, ty = 6}", "1,2,3,4,5,6"},
                                  {"{a = 'x', b = 0, c = 0, d = 1, tx = '2', ty = 0}", "0,0,0,1,2,0"}});
}

TEST_F(GeometryTables, KeyedReadersRefuseOtherValues) {
    expectRefuses<Vec2>(luaToVec2, describe, Vec2(9, 9));
    expectRefuses<Vec3>(luaToVec3, describe, Vec3(9, 9, 9));
    expectRefuses<Vec4>(luaToVec4, describe, Vec4(9, 9, 9, 9));
    expectRefuses<Quaternion>(luaToQuaternion, describe, Quaternion(9, 9, 9, 9));
    expectRefuses<Size>(luaToSize, describe, Size(9, 9));
    expectRefuses<Rect>(luaToRect, describe, Rect(9, 9, 9, 9));
    expectRefuses<Color3B>(luaToColor3B, describe, Color3B(9, 9, 9));
    expectRefuses<Color4B>(luaToColor4B, describe, Color4B(9, 9, 9, 9));
    expectRefuses<Color4F>(luaToColor4F, describe, Color4F(9, 9, 9, 9));
    expectRefuses<Tex2F>(luaToTex2F, describe, Tex2F(9, 9));
    expectRefuses<BlendFunc>(luaToBlendFunc, describe, BlendFunc{9, 9});
    expectRefuses<AffineTransform>(luaToAffineTransform, describe, AffineTransform{9, 9, 9, 9, 9, 9});
}

TEST_F(GeometryTables, WritersBuildWhatTheReadersRead) {
    expectRoundTrip<Vec2>(vec2ToLua, luaToVec2, describe, Vec2(1.5f, -0.1f));
    expectRoundTrip<Vec2>(pointToLua, luaToVec2, describe, Vec2(FLT_MAX, -FLT_MIN));
    expectRoundTrip<Vec3>(vec3ToLua, luaToVec3, describe, Vec3(1, 2, 3));
    expectRoundTrip<Vec4>(vec4ToLua, luaToVec4, describe, Vec4(1, 2, 3, 4));
    expectRoundTrip<Quaternion>(quaternionToLua, luaToQuaternion, describe, Quaternion(0.5f, 0, 0, 1));
    expectRoundTrip<Size>(sizeToLua, luaToSize, describe, Size(640, 480));
    expectRoundTrip<Rect>(rectToLua, luaToRect, describe, Rect(1, 2, 3, 4));
    expectRoundTrip<Color3B>(color3BToLua, luaToColor3B, describe, Color3B(255, 0, 128));
    expectRoundTrip<Color4B>(color4BToLua, luaToColor4B, describe, Color4B(1, 2, 3, 0));
    expectRoundTrip<Color4F>(color4FToLua, luaToColor4F, describe, Color4F(0.25f, 0.5f, 1, 0));
    expectRoundTrip<BlendFunc>(blendFuncToLua, luaToBlendFunc, describe, BlendFunc{GL_ONE, 0xFFFFFFFFu});
    expectRoundTrip<AffineTransform>(affineTransformToLua, luaToAffineTransform, describe, AffineTransform{1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(log.lines().empty());

    write([&] { color4BToLua(L, Color4B(255, 0, 7, 128)); });
    EXPECT_EQ(eval("t.r .. ',' .. t.g .. ',' .. t.b .. ',' .. t.a"), "255,0,7,128");
    write([&] { blendFuncToLua(L, BlendFunc{0xFFFFFFFFu, 1}); });
    EXPECT_EQ(eval("t.src"), "4294967295");
    write([&] { rectToLua(L, Rect(1, 2, 3, 4)); });
    EXPECT_EQ(eval("t.x + 10 * t.y + 100 * t.width + 1000 * t.height"), "4321");
}

TEST_F(GeometryTables, AffineTransformNeedsEveryKey) {
    pushValue("{a = 1, b = 2, c = 3, d = 4, tx = 5}");
    AffineTransform t{9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(luaToAffineTransform(L, 1, &t, "cc.Test:read"));
    EXPECT_EQ(describe(t), "1,2,3,4,5,9");
    EXPECT_EQ(lua_gettop(L), 1);
    pushValue("{b = 2}");
    EXPECT_FALSE(luaToAffineTransform(L, 1, &t, "cc.Test:read"));
    EXPECT_EQ(describe(t), "1,2,3,4,5,9");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GeometryTables, Mat4IsAnArrayOfSixteen) {
    Mat4 m;
    for (int i = 0; i < 16; ++i) {
        m.m[i] = 0.1f * float(i) - 0.7f;
    }
    write([&] { mat4ToLua(L, m); });
    EXPECT_EQ(eval("#t"), "16");
    Mat4 back;
    ASSERT_TRUE(luaToMat4(L, 1, &back, ""));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(back.m[i], m.m[i]) << i;
    }

    const struct {
        const char* table;
        bool ok;
        float fifth;  // m[4] afterwards
    } cases[] = {
        {"{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15}", false, 9},
        {"{1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17}", false, 9},
        {"{}", false, 9},
        {"{1,2,3,4,true,6,7,8,9,10,11,12,13,14,15,16}", true, 0},
        {"{1,2,3,4,'5.5',6,7,8,9,10,11,12,13,14,15,16}", true, 5.5f},
    };
    for (const auto& c : cases) {
        pushValue(c.table);
        Mat4 out;
        out.m[4] = 9;
        EXPECT_EQ(luaToMat4(L, 1, &out, "cc.Test:read"), c.ok) << c.table;
        EXPECT_EQ(out.m[4], c.fifth) << c.table;
        EXPECT_EQ(lua_gettop(L), 1);
    }
    EXPECT_TRUE(log.lines().empty());
    pushValue("16");
    EXPECT_FALSE(luaToMat4(L, 1, &back, "cc.Test:read"));
    EXPECT_TRUE(log.contains("argument #1 is 'number'; 'table' expected."));
}

TEST_F(GeometryTables, Vec2ArrayHandsOverANewArray) {
    Vec2 sentinel;
    Vec2* points = &sentinel;
    int count = -1;
    pushValue("{}");
    EXPECT_TRUE(luaToVec2Array(L, 1, &points, &count, "cc.Test:read"));
    EXPECT_EQ(points, &sentinel);
    EXPECT_EQ(count, -1);

    pushValue("{{x = 1, y = 2}, {x = 3}, {}}");
    ASSERT_TRUE(luaToVec2Array(L, 1, &points, &count, "cc.Test:read"));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(describe(points[0]), "1,2");
    EXPECT_EQ(describe(points[1]), "3,0");
    EXPECT_EQ(describe(points[2]), "0,0");
    write([&] { vec2ArrayToLua(L, points, count); });
    EXPECT_EQ(eval("#t .. ':' .. t[1].y .. ':' .. t[2].x"), "3:2:3");
    delete[] points;
    EXPECT_TRUE(log.lines().empty());

    points = &sentinel;
    count = -1;
    pushValue("{{x = 1, y = 2}, 3}");
    EXPECT_FALSE(luaToVec2Array(L, 1, &points, &count, "cc.Test:read"));
    EXPECT_EQ(points, &sentinel);
    EXPECT_EQ(count, -1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cc.Test:read argument #-1 is 'number'; 'table' expected."), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 1);

    for (int empty : {0, -3}) {
        write([&] { vec2ArrayToLua(L, &sentinel, empty); });
        EXPECT_EQ(eval("#t"), "0");
    }
}

TEST_F(GeometryTables, PointVectorsAppendAndSkipWhatIsNotATable) {
    std::vector<Vec2> points{Vec2(5, 5)};
    pushValue("{{x = 1}, 7, {y = 2}}");
    EXPECT_TRUE(luaToVec2Vector(L, 1, &points, "cc.Test:read"));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(describe(points[1]), "1,0");
    EXPECT_EQ(describe(points[2]), "0,2");
    EXPECT_EQ(assertions("vec2 type is needed"), 1u);
    EXPECT_EQ(lua_gettop(L), 1);

    std::vector<Vec3> solids;
    pushValue("{{x = 1, y = 2, z = 3}, 'no', {z = 4}}");
    EXPECT_TRUE(luaToVec3Vector(L, 1, &solids, "cc.Test:read"));
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_EQ(assertions("vec3 type is needed"), 1u);
    write([&] { vec3VectorToLua(L, solids); });
    EXPECT_EQ(eval("#t .. ':' .. t[1].z .. ':' .. t[2].z"), "2:3:4");

    log.clear();
    pushValue("{}");
    EXPECT_TRUE(luaToVec2Vector(L, 1, &points, "cc.Test:read"));
    EXPECT_FALSE(luaToVec2Vector(L, 2, &points, "cc.Test:read"));
    EXPECT_TRUE(log.lines().empty()) << "an index beyond the top is refused silently";
    pushValue("3");
    EXPECT_FALSE(luaToVec3Vector(L, 1, &solids, "cc.Test:read"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(solids.size(), 2u);
}

TEST_F(GeometryTables, RelativeIndexReadsTheSameTable) {
    pushValue("{x = 3, y = 4}");
    lua_pushnumber(L, 1);
    Vec2 point;
    EXPECT_TRUE(luaToVec2(L, -2, &point, ""));
    EXPECT_EQ(describe(point), "3,4");
    EXPECT_TRUE(luaToPoint(L, 1, &point));
    EXPECT_EQ(lua_gettop(L), 2);
}

}  // namespace
}  // namespace test
}  // namespace duroz2d

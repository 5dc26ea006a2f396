#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace duroz2d {
namespace test {

// Float comparisons that print the whole value on failure:
// EXPECT_PRED_FORMAT3(vec2Near, actual, expected, tolerance).

inline std::string describe(const Vec2& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ")";
    return out.str();
}

inline std::string describe(const Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline std::string describe(const Mat4& mat) {
    std::ostringstream out;
    for (int row = 0; row < 4; ++row) {
        out << (row ? " | " : "[");
        for (int column = 0; column < 4; ++column) {
            out << (column ? " " : "") << mat.m[column * 4 + row];
        }
    }
    out << "]";
    return out.str();
}

template <typename T>
::testing::AssertionResult nearResult(bool near, const char* actualText, const T& actual, const T& expected,
                                      float tolerance) {
    if (near) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actualText << " is " << describe(actual) << ", expected "
                                         << describe(expected) << " within " << tolerance;
}

inline ::testing::AssertionResult vec2Near(const char* actualText, const char*, const char*, const Vec2& actual,
                                           const Vec2& expected, float tolerance) {
    return nearResult(actual.fuzzyEquals(expected, tolerance), actualText, actual, expected, tolerance);
}

inline ::testing::AssertionResult vec3Near(const char* actualText, const char*, const char*, const Vec3& actual,
                                           const Vec3& expected, float tolerance) {
    return nearResult(actual.fuzzyEquals(expected, tolerance), actualText, actual, expected, tolerance);
}

inline ::testing::AssertionResult mat4Near(const char* actualText, const char*, const char*, const Mat4& actual,
                                           const Mat4& expected, float tolerance) {
    bool near = true;
    for (int i = 0; i < 16; ++i) {
        near = near && std::fabs(actual.m[i] - expected.m[i]) <= tolerance;
    }
    return nearResult(near, actualText, actual, expected, tolerance);
}

}  // namespace test

// gtest's printers for the math types, found by argument-dependent lookup.
inline void PrintTo(const Vec2& v, std::ostream* out) { *out << test::describe(v); }
inline void PrintTo(const Vec3& v, std::ostream* out) { *out << test::describe(v); }
inline void PrintTo(const Mat4& m, std::ostream* out) { *out << test::describe(m); }

}  // namespace duroz2d

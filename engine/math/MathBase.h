#pragma once
#include <cmath>

// Tolerances and angle conversions shared by the math types.

// Below this a length counts as zero: normalising such a vector leaves it as it is.
#define MATH_FLOAT_SMALL 1.0e-37f
#define MATH_TOLERANCE 2e-37f
// The slack that fuzzy comparisons and singularity checks allow.
#define MATH_EPSILON 0.000001f
#define MATH_PIOVER2 1.57079632679489661923f

#define DUROZ_DEGREES_TO_RADIANS(angle) ((angle) * 0.01745329252f)  // PI / 180
#define DUROZ_RADIANS_TO_DEGREES(angle) ((angle) * 57.29577951f)    // 180 / PI

namespace duroz2d {

inline float clampf(float value, float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) {
        float swap = minInclusive;
        minInclusive = maxInclusive;
        maxInclusive = swap;
    }
    return value < minInclusive ? minInclusive : value < maxInclusive ? value : maxInclusive;
}

inline bool fuzzyEqual(float a, float b, float variance) {
    return a - variance <= b && b <= a + variance;
}

// The factor that brings a vector of the given squared length to unit length.
// False when there is nothing to do: already unit, or too short to have a
// direction (left as it is, so callers never divide by zero).
inline bool unitLengthFactor(float lengthSquared, float* factor) {
    if (lengthSquared == 1.0f) {
        return false;
    }
    const float len = std::sqrt(lengthSquared);
    if (len < MATH_TOLERANCE) {
        return false;
    }
    *factor = 1.0f / len;
    return true;
}

}  // namespace duroz2d

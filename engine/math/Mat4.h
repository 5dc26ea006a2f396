#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

namespace duroz2d {

// A 4x4 transform stored column-major, as GL takes it: m[column * 4 + row],
// the translation in m[12], m[13], m[14]. Points are column vectors, so
// A * B applies B first. The in-place translate, rotate and scale multiply on
// the right: they act in the matrix's local frame, the way a node stacks its
// own transform below its parent's.
class Mat4 {
public:
    float m[16];

    // The identity.
    constexpr Mat4() : m{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                         0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
    // Arguments row by row, as the matrix is written on paper (mRC: row R, column C).
    constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                   float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
        : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44} {}
    // Sixteen floats in storage order.
    explicit Mat4(const float* mat) { set(mat); }

    // A view matrix looking from `eye` at `target`, `up` roughly upwards.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    // `fieldOfView` is the vertical angle in degrees. Degenerate arguments give the identity.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane,
                                  Mat4* dst);
    // A box centred on the origin.
    static void createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst);
    // Maps the box [left, right] x [bottom, top] x [-zNear, -zFar] onto the cube [-1, 1]^3.
    // Degenerate arguments give the identity.
    static void createOrthographicOffCenter(float left, float right, float bottom, float top,
                                            float zNearPlane, float zFarPlane, Mat4* dst);
    static void createScale(const Vec3& scale, Mat4* dst);
    static void createScale(float xScale, float yScale, float zScale, Mat4* dst);
    static void createRotation(const Quaternion& quat, Mat4* dst);
    // `angle` in radians, counter-clockwise looking down the axis towards the origin.
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createRotationZ(float angle, Mat4* dst);
    static void createTranslation(const Vec3& translation, Mat4* dst);
    static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);

    void add(float scalar);
    void add(const Mat4& mat);
    void subtract(const Mat4& mat);
    void negate();
    Mat4 getNegated() const;
    void multiply(float scalar);
    // this := this * mat.
    void multiply(const Mat4& mat);
    // dst := m1 * m2; dst may be either operand.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);

    float determinant() const;
    // False, and unchanged, for a matrix too close to singular.
    bool inverse();
    // The identity stands in for the inverse of a singular matrix.
    Mat4 getInversed() const;
    void transpose();
    Mat4 getTransposed() const;

    // Splits an affine transform into translation, rotation and scale, so that
    // it equals T * R * S. Any output may be null. A mirror shows as a negative
    // z scale. False when a scale is zero, for then there is no rotation to give.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    void getScale(Vec3* scale) const;
    bool getRotation(Quaternion* rotation) const;
    void getTranslation(Vec3* translation) const;

    bool isIdentity() const;
    void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
             float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44);
    void set(const float* mat);
    void setIdentity();
    void setZero();

    void rotate(const Quaternion& q);
    void rotate(const Vec3& axis, float angle);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    void scale(float value);
    void scale(float xScale, float yScale, float zScale);
    void scale(const Vec3& s);
    void translate(float x, float y, float z);
    void translate(const Vec3& t);

    // A point (w = 1): the translation applies. No perspective divide.
    void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }
    void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); }
    // A direction (w = 0): the translation does not apply.
    void transformVector(Vec3* vector) const { transformVector(vector->x, vector->y, vector->z, 0.0f, vector); }
    void transformVector(const Vec3& vector, Vec3* dst) const { transformVector(vector.x, vector.y, vector.z, 0.0f, dst); }
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
    void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec4& vector, Vec4* dst) const;

    Mat4 operator+(const Mat4& mat) const { Mat4 r(*this); r.add(mat); return r; }
    Mat4 operator-(const Mat4& mat) const { Mat4 r(*this); r.subtract(mat); return r; }
    Mat4 operator-() const { return getNegated(); }
    Mat4 operator*(const Mat4& mat) const { Mat4 r; multiply(*this, mat, &r); return r; }
    Mat4 operator*(float scalar) const { Mat4 r(*this); r.multiply(scalar); return r; }
    Mat4& operator+=(const Mat4& mat) { add(mat); return *this; }
    Mat4& operator-=(const Mat4& mat) { subtract(mat); return *this; }
    Mat4& operator*=(const Mat4& mat) { multiply(mat); return *this; }
    Mat4& operator*=(float scalar) { multiply(scalar); return *this; }
    Vec4 operator*(const Vec4& v) const { Vec4 r; transformVector(v, &r); return r; }
    // Exact, element by element.
    bool operator==(const Mat4& mat) const;
    bool operator!=(const Mat4& mat) const { return !(*this == mat); }

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;
};

inline constexpr Mat4 Mat4::IDENTITY{};
inline constexpr Mat4 Mat4::ZERO{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace duroz2d

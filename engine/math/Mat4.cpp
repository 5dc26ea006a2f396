#include "engine/math/Mat4.h"

#include <cstring>

namespace duroz2d {

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    const Vec3 zaxis = (eye - target).getNormalized();
    const Vec3 xaxis = up.getCrossed(zaxis).getNormalized();
    const Vec3 yaxis = zaxis.getCrossed(xaxis).getNormalized();
    dst->set(xaxis.x, xaxis.y, xaxis.z, -xaxis.dot(eye),
             yaxis.x, yaxis.y, yaxis.z, -yaxis.dot(eye),
             zaxis.x, zaxis.y, zaxis.z, -zaxis.dot(eye),
             0.0f, 0.0f, 0.0f, 1.0f);
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane,
                             Mat4* dst) {
    const float depth = zFarPlane - zNearPlane;
    const float divisor = std::tan(DUROZ_DEGREES_TO_RADIANS(fieldOfView) * 0.5f);
    if (std::fabs(depth) < MATH_EPSILON || std::fabs(divisor) < MATH_EPSILON || aspectRatio == 0.0f) {
        dst->setIdentity();
        return;
    }
    const float factor = 1.0f / divisor;
    dst->setZero();
    dst->m[0] = factor / aspectRatio;
    dst->m[5] = factor;
    dst->m[10] = -(zFarPlane + zNearPlane) / depth;
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFarPlane * zNearPlane / depth;
}

void Mat4::createOrthographic(float width, float height, float zNearPlane, float zFarPlane, Mat4* dst) {
    const float halfWidth = width * 0.5f;
    const float halfHeight = height * 0.5f;
    createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, zNearPlane, zFarPlane, dst);
}

void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNearPlane,
                                       float zFarPlane, Mat4* dst) {
    if (right == left || top == bottom || zFarPlane == zNearPlane) {
        dst->setIdentity();
        return;
    }
    dst->setZero();
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[10] = 2.0f / (zNearPlane - zFarPlane);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNearPlane + zFarPlane) / (zNearPlane - zFarPlane);
    dst->m[15] = 1.0f;
}

void Mat4::createScale(const Vec3& scale, Mat4* dst) {
    createScale(scale.x, scale.y, scale.z, dst);
}

void Mat4::createScale(float xScale, float yScale, float zScale, Mat4* dst) {
    dst->setIdentity();
    dst->m[0] = xScale;
    dst->m[5] = yScale;
    dst->m[10] = zScale;
}

void Mat4::createRotation(const Quaternion& q, Mat4* dst) {
    const float x2 = q.x + q.x;
    const float y2 = q.y + q.y;
    const float z2 = q.z + q.z;
    const float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
    const float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
    const float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;
    dst->set(1.0f - yy2 - zz2, xy2 - wz2, xz2 + wy2, 0.0f,
             xy2 + wz2, 1.0f - xx2 - zz2, yz2 - wx2, 0.0f,
             xz2 - wy2, yz2 + wx2, 1.0f - xx2 - yy2, 0.0f,
             0.0f, 0.0f, 0.0f, 1.0f);
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst) {
    createRotation(Quaternion(axis, angle), dst);
}

void Mat4::createRotationX(float angle, Mat4* dst) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    dst->set(1.0f, 0.0f, 0.0f, 0.0f,
             0.0f, c, -s, 0.0f,
             0.0f, s, c, 0.0f,
             0.0f, 0.0f, 0.0f, 1.0f);
}

void Mat4::createRotationY(float angle, Mat4* dst) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    dst->set(c, 0.0f, s, 0.0f,
             0.0f, 1.0f, 0.0f, 0.0f,
             -s, 0.0f, c, 0.0f,
             0.0f, 0.0f, 0.0f, 1.0f);
}

void Mat4::createRotationZ(float angle, Mat4* dst) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    dst->set(c, -s, 0.0f, 0.0f,
             s, c, 0.0f, 0.0f,
             0.0f, 0.0f, 1.0f, 0.0f,
             0.0f, 0.0f, 0.0f, 1.0f);
}

void Mat4::createTranslation(const Vec3& translation, Mat4* dst) {
    createTranslation(translation.x, translation.y, translation.z, dst);
}

void Mat4::createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst) {
    dst->setIdentity();
    dst->m[12] = xTranslation;
    dst->m[13] = yTranslation;
    dst->m[14] = zTranslation;
}

void Mat4::add(float scalar) {
    for (float& value : m) {
        value += scalar;
    }
}

void Mat4::add(const Mat4& mat) {
    for (int i = 0; i < 16; ++i) {
        m[i] += mat.m[i];
    }
}

void Mat4::subtract(const Mat4& mat) {
    for (int i = 0; i < 16; ++i) {
        m[i] -= mat.m[i];
    }
}

void Mat4::negate() {
    multiply(-1.0f);
}

Mat4 Mat4::getNegated() const {
    Mat4 r(*this);
    r.negate();
    return r;
}

void Mat4::multiply(float scalar) {
    for (float& value : m) {
        value *= scalar;
    }
}

void Mat4::multiply(const Mat4& mat) {
    multiply(*this, mat, this);
}

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst) {
    // Column by column, each a sum of m1's columns: the rows of one column
    // are independent, so the compiler does them four at a time. The terms
    // are added in the order of k, as a row-times-column sum adds them.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        const float* factors = &m2.m[column * 4];
        for (int row = 0; row < 4; ++row) {
            product[column * 4 + row] = m1.m[row] * factors[0] + m1.m[4 + row] * factors[1] +
                                        m1.m[8 + row] * factors[2] + m1.m[12 + row] * factors[3];
        }
    }
    dst->set(product);
}

namespace {

// The 2x2 minors of the upper two and lower two rows of storage, from which
// both the determinant and the adjugate are built.
struct Minors {
    float a[6];
    float b[6];

    explicit Minors(const float* m)
        : a{m[0] * m[5] - m[1] * m[4], m[0] * m[6] - m[2] * m[4], m[0] * m[7] - m[3] * m[4],
            m[1] * m[6] - m[2] * m[5], m[1] * m[7] - m[3] * m[5], m[2] * m[7] - m[3] * m[6]},
          b{m[8] * m[13] - m[9] * m[12], m[8] * m[14] - m[10] * m[12], m[8] * m[15] - m[11] * m[12],
            m[9] * m[14] - m[10] * m[13], m[9] * m[15] - m[11] * m[13], m[10] * m[15] - m[11] * m[14]} {}

    float determinant() const {
        return a[0] * b[5] - a[1] * b[4] + a[2] * b[3] + a[3] * b[2] - a[4] * b[1] + a[5] * b[0];
    }
};

}  // namespace

float Mat4::determinant() const {
    return Minors(m).determinant();
}

bool Mat4::inverse() {
    const Minors minors(m);
    const float* a = minors.a;
    const float* b = minors.b;
    const float det = minors.determinant();
    if (std::fabs(det) <= MATH_TOLERANCE) {
        return false;
    }
    const float adjugate[16] = {
        m[5] * b[5] - m[6] * b[4] + m[7] * b[3],
        -m[1] * b[5] + m[2] * b[4] - m[3] * b[3],
        m[13] * a[5] - m[14] * a[4] + m[15] * a[3],
        -m[9] * a[5] + m[10] * a[4] - m[11] * a[3],
        -m[4] * b[5] + m[6] * b[2] - m[7] * b[1],
        m[0] * b[5] - m[2] * b[2] + m[3] * b[1],
        -m[12] * a[5] + m[14] * a[2] - m[15] * a[1],
        m[8] * a[5] - m[10] * a[2] + m[11] * a[1],
        m[4] * b[4] - m[5] * b[2] + m[7] * b[0],
        -m[0] * b[4] + m[1] * b[2] - m[3] * b[0],
        m[12] * a[4] - m[13] * a[2] + m[15] * a[0],
        -m[8] * a[4] + m[9] * a[2] - m[11] * a[0],
        -m[4] * b[3] + m[5] * b[1] - m[6] * b[0],
        m[0] * b[3] - m[1] * b[1] + m[2] * b[0],
        -m[12] * a[3] + m[13] * a[1] - m[14] * a[0],
        m[8] * a[3] - m[9] * a[1] + m[10] * a[0],
    };
    set(adjugate);
    multiply(1.0f / det);
    return true;
}

Mat4 Mat4::getInversed() const {
    Mat4 r(*this);
    if (!r.inverse()) {
        r.setIdentity();
    }
    return r;
}

void Mat4::transpose() {
    *this = getTransposed();
}

Mat4 Mat4::getTransposed() const {
    // The row-by-row constructor fed the storage order swaps rows and columns.
    return Mat4(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7],
                m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
}

namespace {

// The unit quaternion of a pure rotation given by its three (unit) columns.
// Picks the formula whose divisor is largest, to stay accurate near 180 degrees.
void quaternionFromAxes(const Vec3& xaxis, const Vec3& yaxis, const Vec3& zaxis, Quaternion* q) {
    const float trace = xaxis.x + yaxis.y + zaxis.z;
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q->set((yaxis.z - zaxis.y) * s, (zaxis.x - xaxis.z) * s, (xaxis.y - yaxis.x) * s, 0.25f / s);
    } else if (xaxis.x > yaxis.y && xaxis.x > zaxis.z) {
        const float s = 0.5f / std::sqrt(1.0f + xaxis.x - yaxis.y - zaxis.z);
        q->set(0.25f / s, (yaxis.x + xaxis.y) * s, (zaxis.x + xaxis.z) * s, (yaxis.z - zaxis.y) * s);
    } else if (yaxis.y > zaxis.z) {
        const float s = 0.5f / std::sqrt(1.0f + yaxis.y - xaxis.x - zaxis.z);
        q->set((yaxis.x + xaxis.y) * s, 0.25f / s, (zaxis.y + yaxis.z) * s, (zaxis.x - xaxis.z) * s);
    } else {
        const float s = 0.5f / std::sqrt(1.0f + zaxis.z - xaxis.x - yaxis.y);
        q->set((zaxis.x + xaxis.z) * s, (zaxis.y + yaxis.z) * s, 0.25f / s, (xaxis.y - yaxis.x) * s);
    }
}

}  // namespace

bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const {
    if (translation) {
        translation->set(m[12], m[13], m[14]);
    }
    if (!scale && !rotation) {
        return true;
    }
    Vec3 xaxis(m[0], m[1], m[2]);
    Vec3 yaxis(m[4], m[5], m[6]);
    Vec3 zaxis(m[8], m[9], m[10]);
    const float scaleX = xaxis.length();
    const float scaleY = yaxis.length();
    float scaleZ = zaxis.length();
    if (determinant() < 0.0f) {
        scaleZ = -scaleZ;
    }
    if (scale) {
        scale->set(scaleX, scaleY, scaleZ);
    }
    if (!rotation) {
        return true;
    }
    if (scaleX < MATH_TOLERANCE || scaleY < MATH_TOLERANCE || std::fabs(scaleZ) < MATH_TOLERANCE) {
        return false;
    }
    xaxis /= scaleX;
    yaxis /= scaleY;
    zaxis /= scaleZ;
    quaternionFromAxes(xaxis, yaxis, zaxis, rotation);
    return true;
}

void Mat4::getScale(Vec3* scale) const {
    decompose(scale, nullptr, nullptr);
}

bool Mat4::getRotation(Quaternion* rotation) const {
    return decompose(nullptr, rotation, nullptr);
}

void Mat4::getTranslation(Vec3* translation) const {
    decompose(nullptr, nullptr, translation);
}

bool Mat4::isIdentity() const {
    return *this == IDENTITY;
}

void Mat4::set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
               float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
    *this = Mat4(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

void Mat4::set(const float* mat) {
    std::memcpy(m, mat, sizeof(m));
}

void Mat4::setIdentity() {
    *this = IDENTITY;
}

void Mat4::setZero() {
    *this = ZERO;
}

namespace {

// The in-place steps: this := this * the matrix that `create` makes.
template <typename Create>
void multiplyByStep(Mat4* m, Create create) {
    Mat4 step;
    create(&step);
    m->multiply(step);
}

}  // namespace

void Mat4::rotate(const Quaternion& q) {
    multiplyByStep(this, [&q](Mat4* step) { createRotation(q, step); });
}

void Mat4::rotate(const Vec3& axis, float angle) {
    multiplyByStep(this, [&axis, angle](Mat4* step) { createRotation(axis, angle, step); });
}

void Mat4::rotateX(float angle) {
    multiplyByStep(this, [angle](Mat4* step) { createRotationX(angle, step); });
}

void Mat4::rotateY(float angle) {
    multiplyByStep(this, [angle](Mat4* step) { createRotationY(angle, step); });
}

void Mat4::rotateZ(float angle) {
    multiplyByStep(this, [angle](Mat4* step) { createRotationZ(angle, step); });
}

void Mat4::scale(float value) {
    scale(value, value, value);
}

void Mat4::scale(float xScale, float yScale, float zScale) {
    multiplyByStep(this, [=](Mat4* step) { createScale(xScale, yScale, zScale, step); });
}

void Mat4::scale(const Vec3& s) {
    scale(s.x, s.y, s.z);
}

void Mat4::translate(float x, float y, float z) {
    multiplyByStep(this, [=](Mat4* step) { createTranslation(x, y, z, step); });
}

void Mat4::translate(const Vec3& t) {
    translate(t.x, t.y, t.z);
}

void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const {
    dst->set(x * m[0] + y * m[4] + z * m[8] + w * m[12],
             x * m[1] + y * m[5] + z * m[9] + w * m[13],
             x * m[2] + y * m[6] + z * m[10] + w * m[14]);
}

void Mat4::transformVector(const Vec4& v, Vec4* dst) const {
    dst->set(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
             v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
             v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
             v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
}

bool Mat4::operator==(const Mat4& mat) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != mat.m[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace duroz2d

#include "engine/math/OBB.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace duroz2d {

namespace {

// Eigenvectors of a symmetric 3x3 matrix by Jacobi rotations: the columns
// of `vectors`.
void symmetricEigenvectors(float a[3][3], float vectors[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            vectors[i][j] = i == j ? 1.0f : 0.0f;
        }
    }
    for (int sweep = 0; sweep < 50; ++sweep) {
        const float off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (off < 1e-9f) {
            return;
        }
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(a[p][q]) < 1e-12f) {
                    continue;
                }
                const float theta = (a[q][q] - a[p][p]) / (2.0f * a[p][q]);
                const float t = (theta >= 0 ? 1.0f : -1.0f) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0f));
                const float c = 1.0f / std::sqrt(t * t + 1.0f);
                const float s = t * c;
                for (int k = 0; k < 3; ++k) {
                    const float akp = a[k][p];
                    const float akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    const float apk = a[p][k];
                    const float aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const float vkp = vectors[k][p];
                    const float vkq = vectors[k][q];
                    vectors[k][p] = c * vkp - s * vkq;
                    vectors[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
}

}  // namespace

OBB::OBB() { reset(); }

OBB::OBB(const Vec3& boxMin, const Vec3& boxMax) {
    _center = (boxMin + boxMax) * 0.5f;
    _xAxis = Vec3::UNIT_X;
    _yAxis = Vec3::UNIT_Y;
    _zAxis = Vec3::UNIT_Z;
    _extents = (boxMax - boxMin) * 0.5f;
    computeExtAxis();
}

OBB::OBB(const Vec3* verts, int num) {
    reset();
    if (!verts || num <= 0) {
        return;
    }
    Vec3 mean;
    for (int i = 0; i < num; ++i) {
        mean += verts[i];
    }
    mean *= 1.0f / static_cast<float>(num);
    float covariance[3][3] = {};
    for (int i = 0; i < num; ++i) {
        const Vec3 d = verts[i] - mean;
        const float v[3] = {d.x, d.y, d.z};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                covariance[r][c] += v[r] * v[c] / static_cast<float>(num);
            }
        }
    }
    float vectors[3][3];
    symmetricEigenvectors(covariance, vectors);
    _xAxis = Vec3(vectors[0][0], vectors[1][0], vectors[2][0]).getNormalized();
    _yAxis = Vec3(vectors[0][1], vectors[1][1], vectors[2][1]).getNormalized();
    _zAxis = _xAxis.getCrossed(_yAxis).getNormalized();
    const Vec3* axes[3] = {&_xAxis, &_yAxis, &_zAxis};
    float low[3];
    float high[3];
    for (int a = 0; a < 3; ++a) {
        low[a] = std::numeric_limits<float>::max();
        high[a] = -std::numeric_limits<float>::max();
        for (int i = 0; i < num; ++i) {
            const float d = verts[i].dot(*axes[a]);
            low[a] = std::min(low[a], d);
            high[a] = std::max(high[a], d);
        }
    }
    _center = _xAxis * ((low[0] + high[0]) * 0.5f) + _yAxis * ((low[1] + high[1]) * 0.5f) +
              _zAxis * ((low[2] + high[2]) * 0.5f);
    _extents = Vec3((high[0] - low[0]) * 0.5f, (high[1] - low[1]) * 0.5f, (high[2] - low[2]) * 0.5f);
    computeExtAxis();
}

void OBB::computeExtAxis() {
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

bool OBB::containPoint(const Vec3& point) const {
    const Vec3 d = point - _center;
    return std::fabs(d.dot(_xAxis)) <= _extents.x && std::fabs(d.dot(_yAxis)) <= _extents.y &&
           std::fabs(d.dot(_zAxis)) <= _extents.z;
}

void OBB::set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents) {
    _center = center;
    _xAxis = xAxis;
    _yAxis = yAxis;
    _zAxis = zAxis;
    _extents = extents;
    computeExtAxis();
}

void OBB::reset() {
    _center = Vec3::ZERO;
    _xAxis = Vec3::UNIT_X;
    _yAxis = Vec3::UNIT_Y;
    _zAxis = Vec3::UNIT_Z;
    _extents = Vec3::ZERO;
    computeExtAxis();
}

void OBB::getCorners(Vec3* verts) const {
    verts[0] = _center - _extentX + _extentY + _extentZ;
    verts[1] = _center - _extentX - _extentY + _extentZ;
    verts[2] = _center + _extentX - _extentY + _extentZ;
    verts[3] = _center + _extentX + _extentY + _extentZ;
    verts[4] = _center + _extentX + _extentY - _extentZ;
    verts[5] = _center + _extentX - _extentY - _extentZ;
    verts[6] = _center - _extentX - _extentY - _extentZ;
    verts[7] = _center - _extentX + _extentY - _extentZ;
}

void OBB::projectOn(const Vec3& axis, float* min, float* max) const {
    const float centre = _center.dot(axis);
    const float radius =
        std::fabs(_extentX.dot(axis)) + std::fabs(_extentY.dot(axis)) + std::fabs(_extentZ.dot(axis));
    *min = centre - radius;
    *max = centre + radius;
}

bool OBB::intersects(const OBB& box) const {
    const Vec3 mine[3] = {_xAxis, _yAxis, _zAxis};
    const Vec3 theirs[3] = {box._xAxis, box._yAxis, box._zAxis};
    Vec3 axes[15];
    int count = 0;
    for (const Vec3& axis : mine) {
        axes[count++] = axis;
    }
    for (const Vec3& axis : theirs) {
        axes[count++] = axis;
    }
    for (const Vec3& a : mine) {
        for (const Vec3& b : theirs) {
            axes[count++] = a.getCrossed(b);
        }
    }
    for (const Vec3& axis : axes) {
        if (axis.lengthSquared() < 1e-10f) {
            continue;  // parallel edges: the face axes decide
        }
        float minA, maxA, minB, maxB;
        projectOn(axis, &minA, &maxA);
        box.projectOn(axis, &minB, &maxB);
        if (maxA < minB || maxB < minA) {
            return false;
        }
    }
    return true;
}

void OBB::transform(const Mat4& mat) {
    Vec3 center;
    mat.transformPoint(_center, &center);
    _center = center;
    Vec3 axes[3] = {_xAxis * _extents.x, _yAxis * _extents.y, _zAxis * _extents.z};
    Vec3* units[3] = {&_xAxis, &_yAxis, &_zAxis};
    float* extents[3] = {&_extents.x, &_extents.y, &_extents.z};
    for (int a = 0; a < 3; ++a) {
        Vec3 original = *units[a];
        mat.transformVector(&axes[a]);
        mat.transformVector(&original);
        *extents[a] = axes[a].length();
        *units[a] = original.getNormalized();
    }
    computeExtAxis();
}

}  // namespace duroz2d

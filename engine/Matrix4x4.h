#pragma once
// A 4 × 4 transformation matrix (row-major elements, column vectors): translations and rotations
// composed by multiplication, a * b applying b first.
#include "engine/Math.h"

namespace engine {

struct Matrix4x4 {
    // m[row][column]
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion q);

    float operator()(int row, int column) const { return m[row][column]; }
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

    // A point through the affine part (the last row is taken as 0 0 0 1).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
};

} // namespace engine

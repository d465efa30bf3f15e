/*
 * Each factory starts from the identity that a new matrix holds and writes only the elements it
 * needs, and the results are combined by multiplication or applied to points.
 */
#include "engine/Matrix4x4.h"

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 r;
    r.m[0][3] = offset.x;
    r.m[1][3] = offset.y;
    r.m[2][3] = offset.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below give a pure rotation only for a unit quaternion. With z = w = 0.7071,
    // m[0][0] is 0 and m[1][0] is 1, so (1, 0, 0) turns to (0, 1, 0).
    q = q.normalized();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y - w * z);
    r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y);
    r.m[2][1] = 2 * (y * z + w * x);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    // The fourth column is added unscaled, as for a point with w = 1.
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

} // namespace engine

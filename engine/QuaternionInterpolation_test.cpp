/*
 * Checks rotations mainly by what they do to vectors, since two quaternions of opposite sign can
 * stand for one rotation. Look rotations and spherical blends run through tables of cases,
 * followed by single checks for inputs where the general formula breaks down. The matrix test then
 * ties matrices to the same quaternions and pins down the order in which a product applies its
 * factors.
 */
#include "engine/Math.h"
#include "engine/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Compares each component with an absolute tolerance; the text tells which table row failed.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

} // namespace

TEST(QuaternionLookRotationTest, TurnsForwardOntoTheDirectionWithUpAsCloseAsItCanBe) {
    // Up is at right angles to forward in each row, so expectedUp is simply up scaled to length
    // one.
    struct Case {
        const char* name;
        Vector3 forward, up;
        Vector3 expectedForward, expectedUp;
    };
    // About 0.7071, the components of a unit vector halfway between two axes: {-1, 1, 0} has
    // length √2 and becomes {-h, h, 0}.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"unchanged", {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        {"rolled a quarter turn", {0, 0, 1}, {-1, 0, 0}, {0, 0, 1}, {-1, 0, 0}},
        {"rolled by a slope", {0, 0, 1}, {-1, 1, 0}, {0, 0, 1}, {-h, h, 0}},
        {"lengths do not matter", {0, 0, 5}, {0, 3, 0}, {0, 0, 1}, {0, 1, 0}},
        {"up not at right angles", {1, 0, 0}, {0, 1, 1}, {1, 0, 0}, {0, h, h}},
        {"turned to the right", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"turned back", {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::forward(), c.expectedForward, std::string(c.name) + ": forward");
        // Forward alone would leave the roll about it open; the second axis fixes the rotation
        // completely.
        ExpectNear(q * Vector3::up(), c.expectedUp, std::string(c.name) + ": up");
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f) << c.name;
    }
    // A quarter roll is the rotation about the forward axis.
    EXPECT_TRUE(Quaternion::LookRotation({0, 0, 1}, {-1, 0, 0}) ==
                Quaternion::AngleAxis(90, Vector3::forward()));
    // Up along forward: forward is still reached; no direction at all gives no rotation.
    ExpectNear(Quaternion::LookRotation({0, 1, 0}, {0, 1, 0}) * Vector3::forward(), {0, 1, 0},
               "up along forward");
    // Up is parallel to forward, so their cross product vanishes, and so does the one with the
    // forward axis. What remains is a half turn about up, and only forward is checked because up
    // has no defined result.
    ExpectNear(Quaternion::LookRotation({0, 0, -1}, {0, 0, 1}) * Vector3::forward(), {0, 0, -1},
               "up against forward");
    // A zero vector cannot be normalized, so it is answered before any division by its length.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(QuaternionSlerpTest, BlendsAlongTheShorterArcWithTClamped) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::forward());
    struct Case {
        float t;
        float degrees;
    };
    // The angle grows evenly with t: 0.25 of 90 degrees is 22.5. The values -1 and 3 lie outside
    // the range and are held at the ends, 0 and 90 degrees.
    const Case cases[] = {{0, 0}, {0.25f, 22.5f}, {0.5f, 45}, {1, 90}, {-1, 0}, {3, 90}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Quaternion::Slerp(a, b, c.t) == Quaternion::AngleAxis(c.degrees, Vector3::forward()))
            << c.t;
        // -b is the same rotation: the blend still takes the short way.
        Quaternion minusB{-b.x, -b.y, -b.z, -b.w};
        // The dot product of a and minusB is about -0.707; being negative, it makes Slerp flip the
        // sign before blending.
        EXPECT_TRUE(Quaternion::Slerp(a, minusB, c.t) == Quaternion::AngleAxis(c.degrees, Vector3::forward()))
            << c.t;
    }
    // Nearly equal rotations blend without dividing by a vanishing sine.
    Quaternion close = Quaternion::AngleAxis(2, Vector3::up());
    // Two degrees apart gives a dot product of cos 1°, about 0.99985, which is above the 0.9995
    // limit and so takes the straight blend.
    Quaternion half = Quaternion::Slerp(a, close, 0.5f);
    EXPECT_FALSE(std::isnan(half.w));
    EXPECT_NEAR(Quaternion::Angle(a, half), 1.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(half, close), 1.0f, 0.01f);
}

TEST(Matrix4x4Test, TranslationsAndRotationsComposeRightToLeft) {
    const Quaternion quarter = Quaternion::AngleAxis(90, Vector3::forward());
    ExpectNear(Matrix4x4::Rotate(quarter).MultiplyPoint3x4({2, 1, 3}), quarter * Vector3(2, 1, 3),
               "rotation");
    ExpectNear(Matrix4x4::Translate({1, 2, 3}).MultiplyPoint3x4({1, 1, 1}), {2, 3, 4}, "translation");
    // About a centre: move the centre to the origin, turn, move back, then lift.
    const Vector3 c{10, 5, 0};
    // The rightmost factor acts first. For {12, 5, 0}: minus c gives {2, 0, 0}, the quarter turn
    // {0, 2, 0}, plus c {10, 7, 0}, and the lift {10, 14, 0}.
    const Matrix4x4 m = Matrix4x4::Translate({0, 7, 0}) * Matrix4x4::Translate(c) *
                        Matrix4x4::Rotate(quarter) * Matrix4x4::Translate(-c);
    ExpectNear(m.MultiplyPoint3x4({12, 5, 0}), {10, 14, 0}, "turned about the centre and lifted");
    // The centre lands on the origin, which a rotation leaves in place, so just the lift of 7
    // shows.
    ExpectNear(m.MultiplyPoint3x4(c), {10, 12, 0}, "the centre only lifts");
    EXPECT_EQ(Matrix4x4::identity()(3, 3), 1.0f);
}

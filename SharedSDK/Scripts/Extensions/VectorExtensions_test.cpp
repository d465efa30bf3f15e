/*
 * Checks that a difference on a single axis decides the result, and how the tolerance behaves near
 * zero and at large values.
 */
#include "SharedSDK/Scripts/Extensions/VectorExtensions.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Extensions::VectorExtensions;
using engine::Vector2;
using engine::Vector3;

TEST(VectorExtensionsTest, ApproximatelyCases) {
    EXPECT_TRUE(VectorExtensions::Approximately(Vector3{1, 2, 3}, Vector3{1, 2, 3.000001f}));
    EXPECT_FALSE(VectorExtensions::Approximately(Vector3{1, 2, 3}, Vector3{1, 2, 3.001f}));
    EXPECT_FALSE(VectorExtensions::Approximately(Vector3{1, 2.1f, 3}, Vector3{1, 2, 3}));
    EXPECT_FALSE(VectorExtensions::Approximately(Vector2{0, 0}, Vector2{1e-30f, 0}));
    EXPECT_TRUE(VectorExtensions::Approximately(Vector2{0, 0}, Vector2{0, 0}));
    // Half a unit passes at a million, though 0.001 fails at 3, because the tolerance grows with
    // the values.
    EXPECT_TRUE(VectorExtensions::Approximately(Vector2{1e6f, -5}, Vector2{1e6f + 0.5f, -5}));
}

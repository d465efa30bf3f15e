/*
 * Checks that validity is the OR of the four flags.
 */
#include "sdk/Scripts/FirebaseScripts/ProviderInfo.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model {
namespace {

TEST(ProviderInfoTest, ValidWhenAnyMethodIsPresent) {
    EXPECT_FALSE(ProviderInfo(false, false, false, false).IsValid());
    EXPECT_FALSE(ProviderInfo::Invalid().IsValid());
    // One flag at a time, so leaving any of them out of IsValid makes exactly one of these four
    // expectations fail.
    EXPECT_TRUE(ProviderInfo(true, false, false, false).IsValid());
    EXPECT_TRUE(ProviderInfo(false, true, false, false).IsValid());
    EXPECT_TRUE(ProviderInfo(false, false, true, false).IsValid());
    EXPECT_TRUE(ProviderInfo(false, false, false, true).IsValid());
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model

#include "platform/ads/AdMediationSdk.h"

#include <gtest/gtest.h>

using platform::ads::AdMediationException;
using platform::ads::AdMediationSdk;

namespace {

class AdMediationSdkTest : public ::testing::Test {
protected:
    void SetUp() override { AdMediationSdk::ResetForTesting(); }
    void TearDown() override { AdMediationSdk::ResetForTesting(); }
};

TEST_F(AdMediationSdkTest, TheDeviceIsPhysicalUnlessSetOtherwiseOrFailing) {
    EXPECT_TRUE(AdMediationSdk::IsPhysicalDevice());
    AdMediationSdk::SetPhysicalDevice(false);
    EXPECT_FALSE(AdMediationSdk::IsPhysicalDevice());

    AdMediationSdk::SetPhysicalDeviceFailureForTesting("device query unavailable");
    try {
        AdMediationSdk::IsPhysicalDevice();
        FAIL() << "answered";
    } catch (const AdMediationException& e) {
        EXPECT_EQ(e.Message(), "device query unavailable");
    }
    // A new answer replaces the failure.
    AdMediationSdk::SetPhysicalDevice(true);
    EXPECT_TRUE(AdMediationSdk::IsPhysicalDevice());
    EXPECT_EQ(AdMediationSdk::PhysicalDeviceQueryCountForTesting(), 4);
}

} // namespace

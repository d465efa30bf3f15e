#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Build::EnvironmentHelper;
using SharedSDK::Scripts::Build::EnvironmentType;

TEST(EnvironmentHelperTest, ProductionBuildAnswersProductionFromTheFirstCall) {
    EXPECT_EQ(EnvironmentHelper::Environment(), EnvironmentType::PROD);
    EXPECT_TRUE(EnvironmentHelper::IsProduction());
    EXPECT_FALSE(EnvironmentHelper::IsStaging());
    EXPECT_EQ(EnvironmentHelper::StagingLabelText(), "PRODUCTION");
    EXPECT_EQ(rt::EnumToString(EnvironmentHelper::Environment()), "PROD");
}

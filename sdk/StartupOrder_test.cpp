// A test binary of its own that references nothing of the SDK but the user data manager: the SDK's
// registration function, which its main hands to the engine, brings every start-up hook and link mark
// with it, in the same order as the program's.
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/StartupGolden.h"

#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

TEST(StartupOrderTest, ABinaryThatUsesOnlyTheUserDataManagerStartsAsTheProgramDoes) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    EXPECT_EQ(VantorSDK::testing::StartupOf(fx.engine()), VantorSDK::testing::GoldenStartup());
    EXPECT_NE(VantorSDK::Scripts::Data::UserDataManager::Instance(), nullptr);
}

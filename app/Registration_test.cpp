#include "app/Registration.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/StartupGolden.h"

#include <gtest/gtest.h>

// The program hands app::Register to its engine (main.cpp); its start-up is the SDK's golden list.
TEST(ProgramStartupTest, TheProgramStartsInTheGoldenOrder) {
    engine::testing::EngineFixture fx;
    fx.options().registration = &app::Register;
    fx.Boot();
    EXPECT_EQ(VantorSDK::testing::StartupOf(fx.engine()), VantorSDK::testing::GoldenStartup());
}

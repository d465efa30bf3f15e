#include "app/Registration.h"

#include "engine/testing/EngineFixture.h"
#include "game/StartupGolden.h"

#include <gtest/gtest.h>

// The program hands app::Register to its engine (main.cpp); its start-up is the game's golden list: the
// SDK's with the game's own link mark.
TEST(ProgramStartupTest, TheProgramStartsInTheGoldenOrder) {
    engine::testing::EngineFixture fx;
    fx.options().registration = &app::Register;
    fx.Boot();
    EXPECT_EQ(VantorSDK::testing::StartupOf(fx.engine()), Tessary::testing::GoldenStartup());
}

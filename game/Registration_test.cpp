#include "game/Registration.h"

#include "engine/testing/EngineFixture.h"
#include "game/StartupGolden.h"

#include <gtest/gtest.h>

// The game's tests boot with the game's registration, as the program does.
TEST(GameStartupTest, TheGameStartsInTheGoldenOrder) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    EXPECT_EQ(VantorSDK::testing::StartupOf(fx.engine()), Tessary::testing::GoldenStartup());
}

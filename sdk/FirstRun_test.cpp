/*
 * Checks when a launch counts as the first run of an installation. One test boots and restarts
 * over the same stored preferences; the other sets up level and win counts by hand and asks for
 * the decision again.
 */
#include "sdk/Scripts/Constants/Prefs.h"

#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Constants/GameConfig.h"

#include <gtest/gtest.h>

using Constants::Prefs;
using engine::PlayerPrefs;
using VantorSDK::Scripts::Data::GameConfig;

TEST(FirstRunTest, OnlyTheFirstLaunchOfAnInstallationWithoutProgressIsAFirstRun) {
    engine::testing::EngineFixture fx;
    fx.Boot(); // this game counts levels; a fresh store is at level 1
    EXPECT_TRUE(Prefs::IsFirstRun());
    EXPECT_EQ(PlayerPrefs::GetInt("__first_run"), 1);
    for (int launch = 0; launch < 2; ++launch) {
        // The restart keeps the stored marker, so the answer stays false on the second and third
        // launch alike.
        fx.Restart();
        EXPECT_FALSE(Prefs::IsFirstRun()) << launch;
    }
}

TEST(FirstRunTest, ProgressFoundOnTheFirstLaunchMeansNotAFirstRun) {
    struct Case {
        const char* what;
        bool hasLevels;
        int openLevel, numWins;
        bool firstRun;
    };
    const Case cases[] = {
        {"levels, real level 1", true, 1, 0, true},
        {"levels, real level 2", true, 2, 0, false},
        {"levels, wins do not count", true, 1, 3, true},
        {"wins, none yet", false, 5, 0, true},
        {"wins, three", false, 1, 3, false},
    };
    for (const auto& c : cases) {
        engine::testing::EngineFixture fx;
        fx.Boot();
        PlayerPrefs::DeleteAll();
        GameConfig::SetHasLevels(c.hasLevels);
        PlayerPrefs::SetInt("OpenLevel", c.openLevel);
        PlayerPrefs::SetInt("NumWins", c.numWins);
        // Boot has already decided once and left its marker; DeleteAll removed it, so this call
        // decides afresh from the values just set.
        Prefs::SetFirstRunValue();
        EXPECT_EQ(Prefs::IsFirstRun(), c.firstRun) << c.what;
        Prefs::SetFirstRunValue();
        EXPECT_FALSE(Prefs::IsFirstRun()) << c.what << ": the marker is stored";
    }
}

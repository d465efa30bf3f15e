#include "sdk/Scripts/Dashboard/RateHandler.h"

#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "sdk/Scripts/Data/GameConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Dashboard::RateHandler;
using Data::GameConfig;
using engine::PlayerPrefs;

namespace {

using namespace std::chrono_literals;

class RateHandlerTest : public FirebaseScripts::backendtest::BackendTestFixture {};

} // namespace

TEST_F(RateHandlerTest, TheStoredDateKeepsTicksSinceYearOneWithTheUtcMark) {
    const auto epoch = std::chrono::system_clock::time_point{};
    EXPECT_EQ(RateHandler::ToStoredDate(epoch), 621355968000000000LL | (std::int64_t{1} << 62));
    const auto t = epoch + 19000 * 24h + 3723s + 456789us;
    EXPECT_EQ(RateHandler::FromStoredDate(RateHandler::ToStoredDate(t)), t);
}

TEST_F(RateHandlerTest, SevenDaysMustPassBetweenRequests) {
    Boot();
    RateHandler::DefaultRateConditionController rules;
    EXPECT_TRUE(rules.HasEnoughTimeElapsed()); // nothing stored: long ago
    const auto t = std::chrono::system_clock::time_point{} + 20000 * 24h;
    engine::WallClock::SetUtcNow(t);
    RateHandler::Instance()->ShowRateDialog();
    EXPECT_TRUE(RateHandler::HasRequestedRating());
    EXPECT_FALSE(rules.HasEnoughTimeElapsed());
    engine::WallClock::SetUtcNow(t + 6 * 24h + 23h);
    EXPECT_FALSE(rules.HasEnoughTimeElapsed());
    engine::WallClock::SetUtcNow(t + 7 * 24h);
    EXPECT_TRUE(rules.HasEnoughTimeElapsed());
    PlayerPrefs::SetString(RateHandler::kLAST_RATING_SHOWN, "not a number");
    EXPECT_TRUE(rules.HasEnoughTimeElapsed());
    engine::WallClock::UseSystemClock();
}

TEST_F(RateHandlerTest, ProgressCountsLevelsOrWinsAndTheRulesGoInOrder) {
    Boot();
    RateHandler::DefaultRateConditionController rules;
    GameConfig::NumLevels();
    GameConfig::SetHasLevels(false);
    GameConfig::SetMinRatingWins(5);
    PlayerPrefs::SetInt("NumWins", 4);
    EXPECT_FALSE(rules.HasMadeEnoughProgress());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "Rating - Won games: 4/5"));
    PlayerPrefs::SetInt("NumWins", 5);
    EXPECT_TRUE(rules.HasMadeEnoughProgress());
    GameConfig::SetHasLevels(true);
    GameConfig::SetMinRatingLevel(12);
    PlayerPrefs::SetInt("OpenLevel", 11);
    EXPECT_FALSE(rules.HasMadeEnoughProgress());
    PlayerPrefs::SetInt("OpenLevel", 12);
    EXPECT_TRUE(rules.HasMadeEnoughProgress());

    // Without a user data manager nothing is asked; a signed-out player who has not won is refused
    // for the sign-in first; within one session nothing is asked again.
    EXPECT_FALSE(rules.CanUserRateGame(RateHandler::RateContext::GameWin));
    Data::UserDataManager::Instance();
    EXPECT_FALSE(rules.CanUserRateGame(RateHandler::RateContext::GameWin));
    RateHandler::PossiblyPromptForRating(RateHandler::RateContext::EnteredDashboard);
    EXPECT_EQ(RateHandler::Instance()->RateDialogRequests(), 0);
    RateHandler::SetHasRequestedRating(true);
    RateHandler::PossiblyPromptForRating(RateHandler::RateContext::GameWin);
    EXPECT_EQ(RateHandler::Instance()->RateDialogRequests(), 0);
}

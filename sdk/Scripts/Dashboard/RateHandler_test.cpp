/*
 * Exercises the rating prompt's rules and the review flow behind it, with a scripted review
 * service in place of the real one. Time comes from engine::WallClock and progress from
 * PlayerPrefs and GameConfig, which the tests set directly so that the exact limits can be hit.
 * The plain tests cover the stored date and the rules that decide whether to ask. The
 * parameterized one calls ShowRateDialog, runs some frames and then compares the review calls, the
 * log, the stored date and the analytics events.
 */
#include "sdk/Scripts/Dashboard/RateHandler.h"

#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/review/ReviewManager.h"
#include "platform/review/ScriptedReview.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Dashboard::RateHandler;
using Data::GameConfig;
using engine::PlayerPrefs;

namespace {

using namespace std::chrono_literals;

// The test framework builds a new fixture for each test, so the script's errors and recorded calls
// start fresh each time.
class RateHandlerTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::review::ReviewManager::Install(review);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the review service goes first, then the backend
        // fixture it was installed on top of.
        platform::review::ReviewManager::ResetForTesting();
        BackendTestFixture::TearDown();
    }
    // The tests keep this handle to set errors beforehand and to read the recorded calls
    // afterwards.
    std::shared_ptr<platform::review::ScriptedReview> review = std::make_shared<platform::review::ScriptedReview>();
};

} // namespace

TEST_F(RateHandlerTest, TheStoredDateKeepsTicksSinceYearOneWithTheUtcMark) {
    const auto epoch = std::chrono::system_clock::time_point{};
    // The epoch lies 719162 days after the first day of year one; at 864000000000 ticks of 100 ns
    // a day that makes 621355968000000000, and bit 62 is set on top as the UTC mark.
    EXPECT_EQ(RateHandler::ToStoredDate(epoch), 621355968000000000LL | (std::int64_t{1} << 62));
    // Microseconds are whole multiples of the 100 ns tick (456789 us is 4567890 ticks), so the
    // round trip must be exact.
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
    // One hour short of seven days is still refused, while exactly seven days is accepted: the
    // limit is inclusive.
    engine::WallClock::SetUtcNow(t + 6 * 24h + 23h);
    EXPECT_FALSE(rules.HasEnoughTimeElapsed());
    engine::WallClock::SetUtcNow(t + 7 * 24h);
    EXPECT_TRUE(rules.HasEnoughTimeElapsed());
    // A stored text that cannot be read as a date does not block the request; it counts as enough
    // time passed.
    PlayerPrefs::SetString(RateHandler::kLAST_RATING_SHOWN, "not a number");
    EXPECT_TRUE(rules.HasEnoughTimeElapsed());
    // The clock is set through a static call, so without this it would stay fixed for the tests
    // that follow.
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
    // Wins still stand at 5 of 5 here, so the refusal at level 11 of 12 shows that a game with
    // levels is judged by OpenLevel instead.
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

namespace {
using platform::review::ReviewErrorCode;
struct ReviewCase {
    const char* name;
    ReviewErrorCode info, launch;
    // The service calls expected, in order; a failed information request leaves out the launch.
    std::vector<std::string> calls;
    const char* line; // the outcome's log line, or none
    int events;
};
class ReviewFlow : public RateHandlerTest, public ::testing::WithParamInterface<ReviewCase> {};
} // namespace

// A request is counted and stored whatever the flow's outcome; only a launched flow is an event.
TEST_P(ReviewFlow, RunsAfterARequestAndCountsWhateverItsOutcome) {
    const auto& c = GetParam();
    review->infoError = c.info;
    review->launchError = c.launch;
    // The event checked below must carry this identifier in lower case.
    fx.options().identifier = "com.Tessary.Game";
    BootReady(); // analytics events go out
    GameConfig::SetGamePlatform("Android");
    const auto now = std::chrono::system_clock::time_point{} + 20000 * 24h;
    engine::WallClock::SetUtcNow(now);

    RateHandler::Instance()->ShowRateDialog();
    fx.Frames(5);
    EXPECT_EQ(review->Calls(), c.calls);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "RequestReviewFlow"));
    if (c.line) { EXPECT_TRUE(fx.HasLine(engine::LogType::Log, c.line)); }
    EXPECT_TRUE(RateHandler::HasRequestedRating());
    EXPECT_EQ(PlayerPrefs::GetString(RateHandler::kLAST_RATING_SHOWN, ""), std::to_string(RateHandler::ToStoredDate(now)));
    int events = 0;
    for (const auto& e : platform::backend::FirebaseAnalytics::Events()) {
        if (e.Name != "requested_rating") continue;
        ++events;
        // ASSERT leaves the test on a wrong count, so the two indexed reads below cannot go past
        // the end.
        ASSERT_EQ(e.Parameters.size(), 2u);
        EXPECT_EQ(e.Parameters[0], platform::backend::FirebaseAnalytics::Parameter("platform", "Android"));
        EXPECT_EQ(e.Parameters[1], platform::backend::FirebaseAnalytics::Parameter("app_bundle_id", "com.tessary.game"));
    }
    EXPECT_EQ(events, c.events);
    engine::WallClock::UseSystemClock();
}

// An event needs a launch that succeeds: the information error stops after one call and the launch
// error after two, both with no event. Each case's name becomes part of its test's name, so it
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    RateHandler, ReviewFlow,
    ::testing::Values(ReviewCase{"Launched", ReviewErrorCode::NoError, ReviewErrorCode::NoError,
                                 {"RequestReviewFlow", "LaunchReviewFlow scripted-1"}, nullptr, 1},
                      ReviewCase{"InformationError", ReviewErrorCode::ServiceUnavailable, ReviewErrorCode::NoError,
                                 {"RequestReviewFlow"}, "review info error: ServiceUnavailable", 0},
                      ReviewCase{"LaunchError", ReviewErrorCode::NoError, ReviewErrorCode::InvalidRequest,
                                 {"RequestReviewFlow", "LaunchReviewFlow scripted-1"}, "review launch error: InvalidRequest", 0}),
    [](const ::testing::TestParamInfo<ReviewCase>& info) { return std::string(info.param.name); });

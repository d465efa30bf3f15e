/*
 * Checks whether the player may be asked for a review and, if so, records the request and runs the
 * platform's review flow. PossiblyPromptForRating is the guarded way in: it looks at the session
 * flag, lets a controller decide and passes on to ShowRateDialog, which asks no more questions.
 * From there two coroutines follow each other, the first fetching a token that the second needs
 * for the launch. The date of the last request goes through the player preferences, so
 * HasEnoughTimeElapsed sees it in later sessions too.
 */
#include "sdk/Scripts/Dashboard/RateHandler.h"

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "platform/review/ReviewManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "engine/Time.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Extensions/StoredDate.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"


namespace VantorSDK::Scripts::Dashboard {

using Data::GameConfig;
using Data::UserDataManager;
using engine::PlayerPrefs;

namespace {
Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get("RateHandler"); }
} // namespace

std::int64_t RateHandler::ToStoredDate(std::chrono::system_clock::time_point utc) {
    return Extensions::StoredDate::ToStoredDate(utc);
}

std::chrono::system_clock::time_point RateHandler::FromStoredDate(std::int64_t stored) {
    return Extensions::StoredDate::FromStoredDate(stored);
}

// Answers no until the user data and its reward configuration are there, so a missing
// configuration never counts as permission.
bool RateHandler::DefaultRateConditionController::IsRatingAvailable() {
    if (!UserDataManager::IsCreated()) return false;
    const auto& config = UserDataManager::Instance()->UserRewardConfig;
    return config && config->IsRatingAvailable;
}

bool RateHandler::DefaultRateConditionController::MustBeSignedIn() { return true; }

// Games with levels are measured by the current level (1 if none is stored), others by the number
// of wins (0 if none is stored). Reaching the minimum exactly is enough.
bool RateHandler::DefaultRateConditionController::HasMadeEnoughProgress() {
    if (GameConfig::HasLevels())
        return PlayerPrefs::GetInt(Constants::Prefs::GAME_CURRENT_LEVEL, 1) >= GameConfig::MinRatingLevel();
    const int wins = PlayerPrefs::GetInt(Constants::Prefs::GAME_NUM_WINS, 0);
    engine::Console::Log("Rating - Won games: " + std::to_string(wins) + "/" + std::to_string(GameConfig::MinRatingWins()));
    return wins >= GameConfig::MinRatingWins();
}

bool RateHandler::DefaultRateConditionController::HasWonLastLevelPlayed() {
    if (UserDataManager::IsCreated() && UserDataManager::Instance()->WonLastLevelPlayed) return true;
    // The catalogue's one title for which the rule is waived; never this game.
    return !WonLastLevelWaivedFor->empty() && GameConfig::GameName() == *WonLastLevelWaivedFor;
}

// With nothing stored, the date stays at 1970 and the rule passes. Parts of a day count: 6.9 days
// are too few, 7.0 are enough. A stored date in the future gives a negative number and so a no.
bool RateHandler::DefaultRateConditionController::HasEnoughTimeElapsed() {
    const std::string stored = PlayerPrefs::GetString(kLAST_RATING_SHOWN, "");
    auto last = std::chrono::system_clock::time_point{}; // 1970-01-01
    if (!stored.empty()) {
        // Only this class writes the value; a damaged one counts as long ago, so the rule is not stuck.
        try {
            last = Extensions::StoredDate::Parse(stored);
        } catch (const rt::FormatException&) {
        }
    }
    const auto elapsed = engine::WallClock::UtcNow() - last;
    const double days = std::chrono::duration<double, std::ratio<86400>>(elapsed).count();
    return days >= static_cast<double>(kDAYS_BETWEEN_RATING_REQUESTS);
}

// All rules must hold, and the first that fails ends the check, so the log names one reason even
// where several apply. The context is not used here; it is there for other controllers.
bool RateHandler::DefaultRateConditionController::CanUserRateGame(RateContext) {
    if (!UserDataManager::IsCreated()) return false;
    auto* udm = UserDataManager::Instance();
    if (!udm) {
        Log().LogVerbose("udm is null");
        return false;
    }
    if (MustBeSignedIn() && !udm->IsSignedIn()) {
        Log().LogVerbose("user is not signed in");
        return false;
    }
    if (!HasWonLastLevelPlayed()) {
        Log().LogVerbose("user did not win the last level");
        return false;
    }
    if (!HasEnoughTimeElapsed()) {
        Log().LogVerbose("not enough time has passed");
        return false;
    }
    if (!IsRatingAvailable()) {
        Log().LogVerbose("rating is not available");
        return false;
    }
    if (!HasMadeEnoughProgress()) {
        Log().LogVerbose("user hasn't made enough progress yet");
        return false;
    }
    return true;
}

void RateHandler::PossiblyPromptForRating(RateContext context) {
    if (_hasRequestedRating) {
        Log().LogVerbose("cannot rate because rating was already requested in this session");
        return;
    }
    auto* handler = Instance();
    if (!handler) return;
    IRateConditionController* controller = handler->ResolveService<IRateConditionController>();
    // Declared outside the if so that it is still alive when the controller pointer is used below.
    DefaultRateConditionController fallback;
    if (!controller) controller = &fallback;
    if (controller->CanUserRateGame(context)) handler->ShowRateDialog();
}

void RateHandler::ShowRateDialog() {
    // Recorded and saved before anything is shown, so closing the app during the review flow does
    // not bring the question back at the next start. The editor branch below comes after this and
    // counts as a request too.
    PlayerPrefs::SetString(kLAST_RATING_SHOWN, Extensions::StoredDate::ToText(engine::WallClock::UtcNow()));
    PlayerPrefs::Save();
    _hasRequestedRating = true;
    ++_requests;
    if (engine::Application::isEditor()) {
        Log().LogWarning("requested app rating");
        auto alert = std::make_shared<Popups::Alert>("Rating", "Rating was requested (editor)", true);
        alert->SetPositiveButton("Okay", nullptr, true).Show();
        return;
    }
    RequestRatingAndroid();
}

void RateHandler::RequestRatingAndroid() { StartCoroutine(RequestReviewFlow(engine::Ref<RateHandler>(this))); }

// The Ref is taken by value, because the coroutine goes on after its caller has returned and still
// needs it to start the second part.
engine::Routine RateHandler::RequestReviewFlow(engine::Ref<RateHandler> self) {
    using platform::review::ReviewErrorCode;
    Log().Log("RequestReviewFlow");
    auto request = platform::review::ReviewManager::Current()->RequestReviewFlow();
    // Named before the yield: g++ 12 destroys a capturing temporary in the operand twice.
    auto answered = std::make_shared<engine::WaitUntil>([request] { return request.IsCompleted(); });
    co_yield std::static_pointer_cast<engine::CustomYieldInstruction>(answered);
    // Read only after the wait above has seen the request completed. The token is used only when
    // there was no error.
    const auto result = request.GetResult();
    if (result.error != ReviewErrorCode::NoError) {
        Log().Log(std::string("review info error: ") + rt::EnumToString(result.error));
        co_return;
    }
    self->StartCoroutine(LaunchReviewFlow(self, result.info.token));
}

// The token is taken by value for the same reason: a reference would dangle once the first
// coroutine has ended.
engine::Routine RateHandler::LaunchReviewFlow(engine::Ref<RateHandler>, std::string token) {
    using platform::review::ReviewErrorCode;
    Log().Log("LaunchReviewFlow");
    auto launch = platform::review::ReviewManager::Current()->LaunchReviewFlow({std::move(token)});
    auto ended = std::make_shared<engine::WaitUntil>([launch] { return launch.IsCompleted(); });
    co_yield std::static_pointer_cast<engine::CustomYieldInstruction>(ended);
    const ReviewErrorCode error = launch.GetResult();
    if (error != ReviewErrorCode::NoError) {
        Log().Log(std::string("review launch error: ") + rt::EnumToString(error));
        co_return;
    }
    // Logged only when the launch ended without an error, so these events can be fewer than the
    // requests counted in _requests.
    Logging::ULog::LogEvent("requested_rating", {{"platform", GameConfig::GamePlatform()},
                                                 {"app_bundle_id", rt::ToLowerInvariant(engine::Application::identifier())}});
    co_yield nullptr;
}

} // namespace VantorSDK::Scripts::Dashboard

#pragma once
// When to ask the player for a store review: at most once per session and once every 7 days, and only
// a signed-in player who has just won, has made enough progress and whose reward configuration allows
// it. The rules sit in a replaceable controller (a registered IRateConditionController service, else
// the default one). A request is recorded (stored time, session flag) and then runs the platform's review
// flow (review information, then the launch); a failed flow still counts as requested.
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace VantorSDK::Scripts::Dashboard {

class RateHandler : public General::Singleton<RateHandler> {
public:
    static constexpr const char* kLAST_RATING_SHOWN = "lastRatingShown";
    static constexpr int kDAYS_BETWEEN_RATING_REQUESTS = 7;

    enum class RateContext : std::int32_t { DashboardAuth = 0, EnteredDashboard = 1, GameWin = 2 };

    class IRateConditionController {
    public:
        virtual ~IRateConditionController() = default;
        virtual bool CanUserRateGame(RateContext context) = 0;
    };

    class DefaultRateConditionController : public IRateConditionController {
    public:
        virtual bool IsRatingAvailable();
        virtual bool MustBeSignedIn();
        virtual bool HasMadeEnoughProgress();
        bool CanUserRateGame(RateContext context) override;
        bool HasWonLastLevelPlayed();
        bool HasEnoughTimeElapsed();
    };

    // The title for which the won-last-level rule is waived (none for this game).
    static inline engine::RunStatic<std::string> WonLastLevelWaivedFor;

    static bool HasRequestedRating() { return _hasRequestedRating; }
    static void SetHasRequestedRating(bool value) { _hasRequestedRating = value; }

    static void PossiblyPromptForRating(RateContext context);
    // Records the request and starts the review flow without asking the rules.
    void ShowRateDialog();
    // Starts the review flow only; nothing records it.
    void RequestRatingAndroid();
    int RateDialogRequests() const { return _requests; }

    // The stored date form ("lastRatingShown"), as Extensions::StoredDate keeps it.
    static std::int64_t ToStoredDate(std::chrono::system_clock::time_point utc);
    static std::chrono::system_clock::time_point FromStoredDate(std::int64_t stored);

private:
    static engine::Routine RequestReviewFlow(engine::Ref<RateHandler> self);
    static engine::Routine LaunchReviewFlow(engine::Ref<RateHandler> self, std::string token);

    int _requests = 0;
    static inline engine::RunStatic<bool> _hasRequestedRating;
};

} // namespace VantorSDK::Scripts::Dashboard

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::RateHandler, "VantorSDK.Scripts.Dashboard.RateHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::RateHandler::IRateConditionController,
             "VantorSDK.Scripts.Dashboard.RateHandler.IRateConditionController")

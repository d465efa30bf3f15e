#pragma once
// The SDK's shared preference keys (with the kind of value each holds), and the first-run decision.
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

#include <functional>

namespace Constants {

class Prefs {
public:
    Prefs() = delete;

    static constexpr const char* TERMS_AGREEMENT_TIMESTAMP = "termsAgreementTimestamp"; // text
    static constexpr const char* TERMS_AGREEMENT_VERSION = "termsAgreementVersion"; // text
    static constexpr const char* HAS_SHOWN_EARNED_PERIOD_MAX = "hasShownEarnedPeriodMax"; // deleted only
    static constexpr const char* HAS_EARNED_PERIOD_MAX = "hasEarnedPeriodMax"; // text
    static constexpr const char* GAME_CURRENT_LEVEL = "OpenLevel"; // integer
    static constexpr const char* GAME_NUM_WINS = "NumWins"; // integer
    static constexpr const char* PLAY_SESSION = "PlaySession"; // integer
    static constexpr const char* GAME_REPLAY_COUNT = "GameReplayCount"; // integer
    static constexpr const char* LAST_EMAIL_SIGNED_IN = "lastEmailSignedIn"; // text
    static constexpr const char* LAST_PROVIDER_SIGNED_IN = "lastProviderSignedIn"; // text
    static constexpr const char* IOS_FREE_PLAYS = "iOSFreePlays"; // integer
    static constexpr const char* LAST_APPLICATION_VERSION = "lastApplicationVersion"; // text
    static constexpr const char* LAST_UID = "lastUID"; // text
    static constexpr const char* APP_DEVICE_GUID = "appDeviceGUID"; // text
    static constexpr const char* CURRENT_REWARD_PROGRESS = "currRewardProgress"; // float
    static constexpr const char* AD_IN_PROGRESS = "adInProgress"; // integer
    static constexpr const char* INTERSTITIAL_PERCENTAGE = "interstitialPercentage"; // float
    static constexpr const char* NUM_AUTH_ATTEMPTS = "numAuthAttempts"; // integer
    static constexpr const char* LAST_AUTH_ATTEMPT = "lastAuthAttempt"; // text
    static constexpr const char* CAN_AUTH = "canAuth"; // integer
    static constexpr const char* LAST_REWARDED_AD_UNIT_ID = "lastRewardedAdUnitId"; // text
    static constexpr const char* LAST_INTERSTITIAL_AD_UNIT_ID = "lastInterstitialAdUnitId"; // text
    static constexpr const char* LAST_BANNER_AD_UNIT_ID = "lastBannerAdUnitId"; // text
    static constexpr const char* LAST_AD_METRICS_REPORT = "lastAdMetricsReport"; // text
    static constexpr const char* DISCORD_VERIFICATION_KEY = "discord_verification"; // text
    static constexpr const char* REFERRAL_TOKEN_KEY = "referral_token"; // text
    static constexpr const char* MUSIC_PREFS_KEY = "Music"; // integer
    static constexpr const char* DOWN_FUNNEL_EVENT_BUFFER = "DownFunnelEventBuffer"; // JSON record
    static constexpr const char* DOWN_FUNNEL_EVENT_SENT_STORAGE = "DownFunnelEvents_Sent"; // JSON record
    // 1 once any run has got past start-up.
    static constexpr const char* FIRST_RUN = "__first_run";

    // Whether this launch is the first run, decided at start-up by SetFirstRunValue.
    static bool IsFirstRun();
    static void SetIsFirstRun(bool value);

    // Start-up hook after the first scene: a launch with no progress that finds no marker is the first
    // run; the marker is stored at once.
    static void SetFirstRunValue();
    // Whether the player has made progress: a level past the first where the game counts levels, else
    // a win. The level data sits above these keys, so the SDK points this at it at start-up
    // (VantorSDK::SetReaderHooks); every run starts answering "no progress".
    static engine::RunStatic<std::function<bool()>> HasProgress;

private:
    static engine::RunStatic<bool> _isFirstRun;
};

} // namespace Constants

RT_TYPE_NAME(Constants::Prefs, "Constants.Prefs")

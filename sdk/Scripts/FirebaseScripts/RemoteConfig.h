#pragma once
// Remote configuration: the defaults of every tuning key, the fetch at start-up and on sign-in (fresh,
// ignoring cached values, on the first run of a new application version), activation, typed getters
// with their parsing and bounds, and the report of a signed-in user's active values to
// "recordRemoteConfig". The backend connection counts as ready once the first fetch has finished.
#include "engine/Color.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "platform/backend/ConfigValue.h"
#include "platform/backend/FirebaseRemoteConfig.h"
#include "runtime/Task.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/General/UserEventArgs.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::FirebaseScripts {

class FirebaseManager;

class RemoteConfig : public General::Singleton<RemoteConfig> {
public:
    using Color = engine::Color;

    // Default addresses: deployment values (development ones here), replaceable before start-up.
    struct DefaultAddresses {
        std::string notificationCenterOrigin;
        std::vector<std::string> webViewOrigins;
        std::string productionAppleAuthUrl;
        std::string stagingAppleAuthUrl;
    };
    static DefaultAddresses DevelopmentAddresses();
    static inline engine::RunStatic<DefaultAddresses> Addresses{DevelopmentAddresses()};

    static constexpr const char* kRECORD_REMOTE_CONFIG_FUNC = "recordRemoteConfig";
    static constexpr const char* kLAST_APPLICATION_VERSION_PREF = "lastApplicationVersion";

    static constexpr const char* kLATEST_LIVE_BUILD = "latest_live_build";
    static constexpr const char* kINTERSTITIAL_RATE = "interstitial_rate";
    static constexpr const char* kMAX_AUTH_ATTEMPTS = "max_auth_attempts";
    static constexpr const char* kAUTH_WAIT_TIME_MINUTES = "auth_wait_time_minutes";
    static constexpr const char* kENABLE_ATT_STARTUP = "enable_att_startup";
    static constexpr const char* kENABLE_VERBOSE_LOGGING = "enable_verbose_logging";
    static constexpr const char* kINVALID_UID_RECOVERY_STYLE = "invalid_uid_recovery_style";
    static constexpr const char* kINVALID_UID_RECOVERY_ATTEMPTS = "invalid_uid_recovery_attempts";
    static constexpr const char* kENABLE_LEVEL_CHANGER = "enable_level_changer";
    static constexpr const char* kENABLE_GAME_CHEATS = "enable_game_cheats";
    static constexpr const char* kFRESH_INSTALL_FREE_PLAYS = "fresh_install_free_plays";
    static constexpr const char* kENABLE_REFERRALS = "enable_referrals";
    static constexpr const char* kAD_METRIC_REPORT_INTERVAL = "ad_metric_report_interval";
    static constexpr const char* kAD_METRIC_LOAD_WARN_THRESHOLD = "ad_metric_load_warn_threshold";
    static constexpr const char* kTHRESHOLD_CONSECUTIVE_NOT_READY_REWARDED = "threshold_consecutive_not_ready_rewarded";
    static constexpr const char* kTHRESHOLD_CONSECUTIVE_NOT_READY_INTERSTITIAL = "threshold_consecutive_not_ready_interstitial";
    static constexpr const char* kTHRESHOLD_CONSECUTIVE_AD_NOT_READY = "threshold_consecutive_ad_not_ready";
    static constexpr const char* kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES_REWARDED = "threshold_consecutive_load_failures_rewarded";
    static constexpr const char* kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES_INTERSTITIAL =
        "threshold_consecutive_load_failures_interstitial";
    static constexpr const char* kTHRESHOLD_CONSECUTIVE_LOAD_FAILURES = "threshold_consecutive_load_failures";
    static constexpr const char* kSPLASH_TO_DASH_HANG_THRESHOLD = "splash_to_dash_hang_threshold";
    static constexpr const char* kNC_UPDATE_INTERVAL = "nc_update_interval";
    static constexpr const char* kNC_URI = "nc_uri";
    static constexpr const char* kWEB_VIEW_DOMAIN_WHITELIST = "web_view_domain_whitelist";
    static constexpr const char* kNC_BACKGROUND_COLOR = "nc_background_color";
    static constexpr const char* kNC_WINDOW_COLOR_MULTIPLIER = "nc_window_color_multiplier";
    static constexpr const char* kCACHE_SIZE_BYTES = "cache_size_bytes";
    static constexpr const char* kCACHE_CLEAR_VERSION_CHANGE = "cache_clear_version_change";
    static constexpr const char* kLUMENY_APPLE_AUTH_URL = "lumeny_apple_auth_url";
    static constexpr const char* kENABLE_AD_TIMER = "enable_ad_timer";
    static constexpr const char* kOPINION_SURVEY_ENABLED = "opinion_survey_enabled";

    // --- state ---
    engine::Ref<FirebaseManager> _firebaseManager;
    // The backend SDK's client (set by the start-up routine).
    std::shared_ptr<platform::backend::FirebaseRemoteConfig> _fbRemoteConfig;
    // The values last reported to "recordRemoteConfig".
    std::map<std::string, std::string> _cachedRemoteData;
    // The first fetch has finished, whatever its outcome.
    bool IsServerRemoteConfigInitialized = false;
    bool IsDefaultRemoteConfigInitialized = false;
    // This run is the first of a new application version; never cleared during the run.
    bool IsUpdatedVersion = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsReady() const { return IsServerRemoteConfigInitialized; }
    // The configuration and the backend connection exist and are ready, and the first fetch has ended:
    // what the developer displays wait for before reading their switch.
    static bool IsAnswered();
    // The instance once it has values (defaults or the server's); fails with TaskCanceledException
    // "play mode stopped" when play stops first. Nothing while shutting down.
    static rt::Task<RemoteConfig*> WaitForReadyAsync();
    void UpdateConfigs();

    // Active values, or the defaults where the server sent none.
    std::string GetConfig(const std::string& key) const { return GetConfigString(key); }
    std::string GetConfigString(const std::string& key) const;
    bool GetConfigBool(const std::string& key) const;
    std::int64_t GetConfigLong(const std::string& key) const;
    // Logs and raises again a value that is not a number.
    double GetConfigDouble(const std::string& key) const;
    platform::backend::ConfigValue GetConfigValue(const std::string& key) const;

    // --- typed getters ---
    std::string GetLatestLiveBuild() const;
    float InterstitialRate() const;
    bool PromptAttImmediately() const;
    // "enable_verbose_logging", false by default.
    bool VerboseLoggingEnabled() const;
    FirebaseUtil::BadUserIdRecoveryStyle BadUidRecoveryStyle() const;
    std::int32_t BadUidRecoveryAttempts() const;
    bool LevelChangerEnabled() const;
    bool GameCheatsEnabled() const;
    std::int32_t NumFreePlays() const;
    bool ReferralsEnabled() const;
    std::int32_t AdMetricReportIntervalHours() const;
    float AdLoadTimeWarnThreshold() const;
    std::int32_t ConsecutiveNotReadyThresholdRewarded() const;
    std::int32_t ConsecutiveNotReadyThresholdInterstitial() const;
    std::int32_t ConsecutiveNotReadyThreshold() const;
    std::int32_t ConsecutiveLoadFailureThresholdRewarded() const;
    std::int32_t ConsecutiveLoadFailureThresholdInterstitial() const;
    std::int32_t ConsecutiveLoadFailureThreshold() const;
    float SplashToDashHangThreshold() const;
    std::int32_t NotificationCenterConfigUpdateIntevalSeconds() const;
    std::string NotificationCenterUri() const;
    std::vector<std::string> WebViewWhitelistedDomains() const;
    Color NotificationCenterBackgroundColor() const;
    Color NotificationCenterWindowColorMultiplier() const;
    std::int64_t CacheSizeBytes() const;
    bool ClearCacheOnNewVersion() const;
    std::string LumenyAppleAuthUrl() const;
    bool AdTimerEnabled() const;

    // --- start-up, fetch and report ---
    engine::Routine InitializeFirebase();
    rt::Task<void> InitializeDefaults();
    nlohmann::ordered_json DefaultsTable() const;
    rt::BoundTask<void> FetchDataAsync();
    void FetchComplete(const rt::Task<void>& fetchTask);
    void ActivateAndRecord(const platform::backend::FirebaseRemoteConfig::ConfigInfo& info);
    void SendData();
    void OnUserSignin(std::shared_ptr<const UserEventArgs> args);
    bool doesDictMatchCache(const std::map<std::string, std::string>& data) const;

    // An HTML colour: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name.
    static bool ParseColorFromStr(const std::string& text, Color& color, const Color& fallback);

private:
    std::int32_t GetConfigInt(const std::string& key) const { return static_cast<std::int32_t>(GetConfigLong(key)); }
};

} // namespace VantorSDK::Scripts::FirebaseScripts

RT_TYPE_NAME(VantorSDK::Scripts::FirebaseScripts::RemoteConfig, "VantorSDK.Scripts.FirebaseScripts.RemoteConfig")

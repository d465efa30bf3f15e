#pragma once
// The deployment settings: what a deployed build carries baked in. The product identity rows of the
// maker's apps (identifiers, titles, publisher labels, pages, link hosts, per-game tuning), the
// publisher labels' pages, and the secrets (the request signing key, attribution app tokens, advert
// mediation keys). No setting mints provider tokens: the sign-in stand-ins keep that key in the data folder.
//
// Where they come from, in order:
//   1. "deployment.json" in the config folder: the one named by Configure(), else the environment
//      variable TESSARY_CONFIG_DIR, else config/ beside the executable (or a few levels up, for build
//      folders), else config/ in the source tree;
//   2. then an override file, applied over it as a JSON merge patch (objects merge key by key, any
//      other value replaces): the one named by Configure(), else the environment variable
//      TESSARY_CONFIG. Rows are keyed by application identifier, so an override can change one row's
//      field without repeating the others.
//
// Secrets are reached only through their accessors and never appear in messages: a failure names the
// setting, not its value.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::deployment {

// One of the maker's apps on one platform.
struct AppRow {
    std::string bundleId;
    std::string platform;  // "Android" or "iOS"
    std::string publisher; // the publisher label, "Vantor", "Lumeny" or "Brisko"
    std::string title;     // display title
    std::string gameIdString;
    std::string iosUrlSuffix;
    std::vector<std::string> deepLinkHosts;
    std::string helpCenterUrl;
    std::string privacyUrl;
    std::string storeUrl;
    // Per-game tuning; absent values keep the game configuration's defaults.
    std::optional<bool> hasLevels;
    std::optional<int> numLevels;
    std::optional<int> levelOffset;
    std::optional<int> minRatingLevel;
    std::optional<int> minRatingWins;
    std::optional<bool> sameGameScene;
};

// A conversion milestone's attribution event token in one game (named by its display title).
struct EventTokenRow {
    std::string gameName;
    std::string eventToken;
};

struct PublisherRow {
    std::string label;
    std::string supportUrl;
    std::string termsUrl;
};

class DeploymentSettings {
public:
    static constexpr const char* kFileName = "deployment.json";
    static constexpr const char* kOverrideVariable = "TESSARY_CONFIG";
    static constexpr const char* kDirectoryVariable = "TESSARY_CONFIG_DIR";
    // Any public page that answers a plain GET without authentication.
    static constexpr const char* kDefaultSiteToCheck = "https://www.example.com/";

    struct Sources {
        // Empty: found as described above.
        std::filesystem::path configDirectory;
        // Empty: TESSARY_CONFIG, when set.
        std::filesystem::path overrideFile;
    };

    // The settings of this process, loaded on first use (thread-safe). A failed load raises each time
    // it is asked (FileNotFoundException, FormatException); nothing is half loaded.
    static std::shared_ptr<const DeploymentSettings> Current();
    // Names where the settings come from (the program's command line) and drops what was loaded.
    static void Configure(Sources sources);
    // Back to finding everything anew (tests).
    static void ResetForTesting();

    // Reads the base file and applies the override file.
    static DeploymentSettings Load(const Sources& sources);
    // Builds settings from JSON; raises FormatException for a missing or malformed setting.
    static DeploymentSettings FromJson(const nlohmann::ordered_json& document);
    // The config folder that Load would read when none is named; empty when there is none.
    static std::filesystem::path FindConfigDirectory();

    // Rows in file order.
    const std::vector<AppRow>& Apps() const { return _apps; }
    const AppRow* FindApp(const std::string& bundleId) const;
    const std::vector<PublisherRow>& Publishers() const { return _publishers; }
    const PublisherRow* FindPublisher(const std::string& label) const;
    // Identifiers of apps not yet in a store.
    const std::vector<std::string>& UnreleasedAppIds() const { return _unreleased; }
    // Bundle identifiers of the maker's wallet app (its dashboard has no play button).
    const std::vector<std::string>& WalletAppIds() const { return _walletAppIds; }
    // The web page the connectivity watchdog fetches ("siteToCheck", http or https).
    const std::string& SiteToCheck() const { return _siteToCheck; }
    // The referral-details page ("referralPageUrl") and the points-history page in production and staging
    // ("pointsHistoryUrl", "pointsHistoryStagingUrl"): https addresses, "" when not set.
    const std::string& ReferralPageUrl() const { return _referralPageUrl; }
    const std::string& PointsHistoryUrl() const { return _pointsHistoryUrl; }
    const std::string& PointsHistoryStagingUrl() const { return _pointsHistoryStagingUrl; }
    // The package of the maker's main app, which the cash-out view opens ("mainAppPackage").
    const std::string& MainAppPackage() const { return _mainAppPackage; }

    // Secrets. The signing key: 18 upper-case ASCII letters, shared with the backend.
    const std::string& SigningKey() const { return _signingKey; }
    // The base address of the breached-password range service (http or https; "" when none is set).
    const std::string& PasswordRangeServiceUrl() const { return _passwordRangeServiceUrl; }
    // The app's attribution app token (12 lower-case letters and digits), empty when it has none.
    std::string AdjustAppToken(const std::string& bundleId) const;
    // The advert-mediation SDK key of a publisher label (86 characters), empty when it has none.
    std::string MaxSdkKey(const std::string& label) const;

    // Sign-in ("signIn"): the backend project's OAuth web client id for Google per environment name
    // ("PROD", "STAGE", "STAGE_DEV1" to "STAGE_DEV3"; empty when none), the social login SDK's app id,
    // and the hosts the web sign-in page may be on (the only ones a user's custom token is sent to).
    std::string GoogleWebClientId(const std::string& environment) const;
    const std::string& SocialAppId() const { return _socialAppId; }
    const std::vector<std::string>& WebSignInHosts() const { return _webSignInHosts; }
    // The event tokens of a conversion milestone ("downFunnelEvents": {"<milestone>": [{"gameName",
    // "eventToken"}]}), in file order; empty for a milestone without any.
    const std::vector<EventTokenRow>& DownFunnelEventTokens(const std::string& milestone) const;

    // Where the base settings were read from (empty for FromJson).
    const std::filesystem::path& SourceFile() const { return _sourceFile; }

private:
    std::vector<AppRow> _apps;
    std::vector<PublisherRow> _publishers;
    std::vector<std::string> _unreleased;
    std::vector<std::string> _walletAppIds;
    std::string _siteToCheck = kDefaultSiteToCheck;
    std::string _mainAppPackage;
    std::string _referralPageUrl;
    std::string _pointsHistoryUrl;
    std::string _pointsHistoryStagingUrl;
    std::string _signingKey;
    std::string _passwordRangeServiceUrl;
    std::map<std::string, std::string> _adjustTokens;
    std::map<std::string, std::string> _maxKeys;
    std::map<std::string, std::string> _googleWebClientIds;
    std::string _socialAppId;
    std::vector<std::string> _webSignInHosts;
    std::map<std::string, std::vector<EventTokenRow>> _downFunnelTokens;
    std::filesystem::path _sourceFile;
};

} // namespace platform::deployment

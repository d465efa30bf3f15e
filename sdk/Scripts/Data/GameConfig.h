#pragma once
// The per-game configuration: the running game's row of the catalogue, chosen by the application
// identifier the first time any value is read and fixed for the run. The rows are deployment settings
// (platform::deployment); the advert-mediation key and attribution token are secrets and never logged.
// Getters never fail: an identifier without a row leaves the defaults and logs errors.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Data {

class GameConfig : public engine::Component {
public:
    static const std::string& GameName();
    static bool HasLevels();
    static int NumLevels();
    static int LevelOffset();
    static int MinRatingLevel();
    static int MinRatingWins();
    static bool SameGameScene();
    static const std::string& Publisher();
    static const std::string& RateURL();
    static const std::string& TermsURL();
    static const std::string& DashboardTermsURL();
    static const std::string& SupportURL();
    static const std::string& MaxSDKKey();
    static const std::string& AdjustAppToken();
    static const std::string& GameIDString();
    static const std::string& GamePlatform();
    static const std::string& IosUrlSuffix();

    static void SetGameName(std::string value) { gameName = std::move(value); }
    static void SetHasLevels(bool value) { hasLevels = value; }
    static void SetNumLevels(int value) { numLevels = value; }
    static void SetLevelOffset(int value) { levelOffset = value; }
    static void SetMinRatingLevel(int value) { minRatingLevel = value; }
    static void SetMinRatingWins(int value) { minRatingWins = value; }
    static void SetSameGameScene(bool value) { sameGameScene = value; }
    static void SetPublisher(std::string value) { publisher = std::move(value); }
    static void SetRateURL(std::string value) { rateURL = std::move(value); }
    static void SetTermsURL(std::string value) { termsURL = std::move(value); }
    static void SetDashboardTermsURL(std::string value) { dashboardTermsUrl = std::move(value); }
    static void SetSupportURL(std::string value) { supportURL = std::move(value); }
    static void SetMaxSDKKey(std::string value) { maxSDKKey = std::move(value); }
    static void SetAdjustAppToken(std::string value) { adjustAppToken = std::move(value); }
    static void SetGameIDString(std::string value) { gameIDString = std::move(value); }
    static void SetGamePlatform(std::string value) { gamePlatform = std::move(value); }
    static void SetIosUrlSuffix(std::string value) { iOSUrlSuffix = std::move(value); }

    // Fills the values from the running build's row, then checks them.
    static void InitData();
    static void ErrorCheck();

    // From the text resource "VantorSDK_version", read anew on every access; a missing or malformed
    // resource raises (InvalidOperationException, FormatException).
    static int BuildNumber();
    static std::string SDKversion();

    // Back to the defaults, not ready (every engine boot).
    static void Reset();

    static constexpr const char* kVersionResource = "VantorSDK_version";

private:
    static void EnsureReady(const char* property);

    static inline std::string gameName;
    static inline bool isReady = false;
    static inline bool hasLevels = false;
    static inline int numLevels = 100;
    static inline int levelOffset = 30;
    static inline int minRatingLevel = 12;
    static inline int minRatingWins = 5;
    static inline bool sameGameScene = false;
    static inline std::string publisher;
    static inline std::string rateURL;
    static inline std::string termsURL;
    static inline std::string dashboardTermsUrl;
    static inline std::string supportURL;
    static inline std::string maxSDKKey;
    static inline std::string adjustAppToken;
    static inline std::string gameIDString;
    static inline std::string gamePlatform;
    static inline std::string iOSUrlSuffix;
};

} // namespace VantorSDK::Scripts::Data

RT_TYPE_NAME(VantorSDK::Scripts::Data::GameConfig, "VantorSDK.Scripts.Data.GameConfig")

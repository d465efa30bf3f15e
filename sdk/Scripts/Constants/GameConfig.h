#pragma once
// The per-game configuration: the running game's row of the catalogue, chosen by the application
// identifier the first time any value is read and fixed for the run. The rows are deployment settings
// (platform::deployment); the advert-mediation key and attribution token are secrets and never logged.
// Getters never fail: an identifier without a row leaves the defaults and logs errors.
#include "engine/Component.h"
#include "engine/RunStatic.h"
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

    static void SetGameName(std::string value) { S().gameName = std::move(value); }
    static void SetHasLevels(bool value) { S().hasLevels = value; }
    static void SetNumLevels(int value) { S().numLevels = value; }
    static void SetLevelOffset(int value) { S().levelOffset = value; }
    static void SetMinRatingLevel(int value) { S().minRatingLevel = value; }
    static void SetMinRatingWins(int value) { S().minRatingWins = value; }
    static void SetSameGameScene(bool value) { S().sameGameScene = value; }
    static void SetPublisher(std::string value) { S().publisher = std::move(value); }
    static void SetRateURL(std::string value) { S().rateURL = std::move(value); }
    static void SetTermsURL(std::string value) { S().termsURL = std::move(value); }
    static void SetDashboardTermsURL(std::string value) { S().dashboardTermsUrl = std::move(value); }
    static void SetSupportURL(std::string value) { S().supportURL = std::move(value); }
    static void SetMaxSDKKey(std::string value) { S().maxSDKKey = std::move(value); }
    static void SetAdjustAppToken(std::string value) { S().adjustAppToken = std::move(value); }
    static void SetGameIDString(std::string value) { S().gameIDString = std::move(value); }
    static void SetGamePlatform(std::string value) { S().gamePlatform = std::move(value); }
    static void SetIosUrlSuffix(std::string value) { S().iOSUrlSuffix = std::move(value); }

    // Fills the values from the running build's row, then checks them.
    static void InitData();
    static void ErrorCheck();

    // From the text resource "VantorSDK_version", read anew on every access; a missing or malformed
    // resource raises (InvalidOperationException, FormatException).
    static int BuildNumber();
    static std::string SDKversion();

    // Back to the defaults, not ready: the next read fills the table again.
    static void Reset();

    static constexpr const char* kVersionResource = "VantorSDK_version";

private:
    static void EnsureReady(const char* property);

    // The table of the run.
    struct State {
        std::string gameName;
        bool isReady = false;
        bool hasLevels = false;
        int numLevels = 100;
        int levelOffset = 30;
        int minRatingLevel = 12;
        int minRatingWins = 5;
        bool sameGameScene = false;
        std::string publisher;
        std::string rateURL;
        std::string termsURL;
        std::string dashboardTermsUrl;
        std::string supportURL;
        std::string maxSDKKey;
        std::string adjustAppToken;
        std::string gameIDString;
        std::string gamePlatform;
        std::string iOSUrlSuffix;
    };
    static inline engine::RunStatic<State> _state;
    static State& S() { return *_state; }
};

} // namespace VantorSDK::Scripts::Data

RT_TYPE_NAME(VantorSDK::Scripts::Data::GameConfig, "VantorSDK.Scripts.Data.GameConfig")

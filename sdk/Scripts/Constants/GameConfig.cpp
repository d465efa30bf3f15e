/*
 * Fills one table of game values for the run and serves it through generated getters. The first
 * getter called runs InitData, which finds the running app's row in the deployment settings,
 * copies it into the table, has ErrorCheck report gaps, and marks the table ready. Later reads go
 * straight to the table. Failures on this path end in error lines and default values, while the
 * build number and SDK version bypass the table, parse their text resource at each call and throw
 * when it is unusable.
 */
#include "sdk/Scripts/Constants/GameConfig.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Resources.h"
#include "engine/ScriptableObject.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Data {

namespace {
// Console lines: a getter may be the first thing a run reads, before the logging facade may be used.
void Log(const std::string& text) { engine::Console::Log("GameConfig: " + text); }
void LogError(const std::string& text) { engine::Console::LogError("GameConfig: " + text); }

// Parses the resource afresh for each caller. A missing resource and invalid JSON raise different
// exception types, so callers can tell them apart.
nlohmann::json VersionRecord() {
    auto* asset = engine::Resources::Load<engine::TextAsset>(GameConfig::kVersionResource);
    if (!asset) throw rt::InvalidOperationException("the text resource 'VantorSDK_version' is missing");
    auto record = rt::ParseJson<nlohmann::json>(asset->text());
    if (!record) throw rt::FormatException("the text resource 'VantorSDK_version' is not valid JSON");
    return std::move(*record);
}
} // namespace

// The property name only serves the log line, which shows which read triggered the filling.
// InitData and ErrorCheck must use S() rather than the getters: the ready flag is still false
// while they run, so a getter would call InitData again without end.
void GameConfig::EnsureReady(const char* property) {
    if (S().isReady) return;
    Log(std::string(property) + " isn't ready, calling InitData()");
    InitData();
}

// #Property turns the getter's name into the text EnsureReady logs, as in "NumLevels isn't ready".
// The string getters return references into the table, so a later setter or Reset changes what
// such a reference shows.
#define GAME_CONFIG_GETTER(Type, Property, field)                                                             \
    Type GameConfig::Property() {                                                                             \
        EnsureReady(#Property);                                                                               \
        return field;                                                                                         \
    }
GAME_CONFIG_GETTER(const std::string&, GameName, S().gameName)
GAME_CONFIG_GETTER(bool, HasLevels, S().hasLevels)
GAME_CONFIG_GETTER(int, NumLevels, S().numLevels)
GAME_CONFIG_GETTER(int, LevelOffset, S().levelOffset)
GAME_CONFIG_GETTER(int, MinRatingLevel, S().minRatingLevel)
GAME_CONFIG_GETTER(int, MinRatingWins, S().minRatingWins)
GAME_CONFIG_GETTER(bool, SameGameScene, S().sameGameScene)
GAME_CONFIG_GETTER(const std::string&, Publisher, S().publisher)
GAME_CONFIG_GETTER(const std::string&, RateURL, S().rateURL)
GAME_CONFIG_GETTER(const std::string&, TermsURL, S().termsURL)
GAME_CONFIG_GETTER(const std::string&, DashboardTermsURL, S().dashboardTermsUrl)
GAME_CONFIG_GETTER(const std::string&, SupportURL, S().supportURL)
GAME_CONFIG_GETTER(const std::string&, MaxSDKKey, S().maxSDKKey)
GAME_CONFIG_GETTER(const std::string&, AdjustAppToken, S().adjustAppToken)
GAME_CONFIG_GETTER(const std::string&, GameIDString, S().gameIDString)
GAME_CONFIG_GETTER(const std::string&, GamePlatform, S().gamePlatform)
GAME_CONFIG_GETTER(const std::string&, IosUrlSuffix, S().iOSUrlSuffix)
#undef GAME_CONFIG_GETTER

void GameConfig::InitData() {
    Log("InitData()");
    const std::string& bundleId = engine::Application::identifier();
    // Held until the method ends, so the settings stay alive while the raw row pointer is in use.
    std::shared_ptr<const platform::deployment::DeploymentSettings> settings;
    // Loading may throw on broken settings. Catching it here leaves the pointer null, which leads
    // to the same defaults as an unknown identifier.
    try {
        settings = platform::deployment::DeploymentSettings::Current();
    } catch (const std::exception& e) {
        // The loader's messages name files and settings, never secret values.
        LogError(std::string("deployment settings unavailable: ") + e.what());
    }
    // Null either without settings or without a row for this identifier; in the first case two
    // errors are logged, the loader's and the one below.
    const platform::deployment::AppRow* row = settings ? settings->FindApp(bundleId) : nullptr;
    if (row) {
        Log("InitData() => " + row->title + " [" + row->platform + "]");
        S().gameName = row->title;
        S().publisher = row->publisher;
        S().gameIDString = row->gameIdString;
        S().gamePlatform = row->platform;
        S().iOSUrlSuffix = row->iosUrlSuffix;
        S().supportURL = row->helpCenterUrl;
        // The row has one privacy address, which serves both terms values.
        S().termsURL = row->privacyUrl;
        S().dashboardTermsUrl = row->privacyUrl;
        S().rateURL = row->storeUrl;
        // The mediation key is looked up by publisher, so apps of one publisher share it; the
        // attribution token is looked up by the app's own identifier.
        S().maxSDKKey = settings->MaxSdkKey(row->publisher);
        S().adjustAppToken = settings->AdjustAppToken(row->bundleId);
        // These six are optional in a row. One left out keeps the value already in the table:
        // without numLevels, a fresh table stays at 100.
        S().hasLevels = row->hasLevels.value_or(S().hasLevels);
        S().numLevels = row->numLevels.value_or(S().numLevels);
        S().levelOffset = row->levelOffset.value_or(S().levelOffset);
        S().minRatingLevel = row->minRatingLevel.value_or(S().minRatingLevel);
        S().minRatingWins = row->minRatingWins.value_or(S().minRatingWins);
        S().sameGameScene = row->sameGameScene.value_or(S().sameGameScene);
    } else {
        LogError("Missing bundle ID!");
    }
    // Runs with or without a row, so an unknown app also gets its list of missing values.
    ErrorCheck();
    // Set even after a failure, so the errors are logged once and not at every read; only Reset
    // allows another attempt.
    S().isReady = true;
}

// Only reports: no value is changed and nothing is thrown.
void GameConfig::ErrorCheck() {
    // The position in this array is the number in the error line, so 0 is the publisher and 6 the
    // platform. Reordering it changes what logged numbers mean.
    const std::string* checked[] = {&S().publisher, &S().supportURL, &S().rateURL, &S().termsURL, &S().maxSDKKey, &S().gameName, &S().gamePlatform};
    for (size_t i = 0; i < std::size(checked); ++i)
        if (checked[i]->empty()) LogError("ErrorCheck() => Missing parameter at stringConfigs[" + std::to_string(i) + "]");
    if (S().gameIDString.empty()) LogError("ErrorCheck() => Missing Game ID String!");
    auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    // The two secrets have no line here; a gap in the mediation key shows only as index 4 above.
    Log("GameName: " + S().gameName);
    Log("HasLevels: " + flag(S().hasLevels));
    Log("NumLevels: " + std::to_string(S().numLevels));
    Log("SameGameScene: " + flag(S().sameGameScene));
    Log("MinRatingLevel: " + std::to_string(S().minRatingLevel));
    Log("MinRatingWins: " + std::to_string(S().minRatingWins));
    Log("Publisher: " + S().publisher);
    Log("SupportURL: " + S().supportURL);
    Log("TermsURL: " + S().termsURL);
    Log("RateURL: " + S().rateURL);
    Log("GameIDString: " + S().gameIDString);
    Log("GamePlatform: " + S().gamePlatform);
    Log("IosUrlSuffix: " + S().iOSUrlSuffix);
}

int GameConfig::BuildNumber() {
    auto record = VersionRecord();
    auto it = record.find("buildNumber");
    // A quoted "42" or a fraction such as 42.5 is not an integer in JSON terms and ends in the
    // exception below, as does an absent key.
    auto number = it != record.end() && it->is_number_integer() ? rt::JsonInteger<int>(*it) : std::nullopt;
    if (!number) throw rt::FormatException("'VantorSDK_version' has no integer 'buildNumber'");
    return *number;
}

std::string GameConfig::SDKversion() {
    auto record = VersionRecord();
    auto it = record.find("SDKversion");
    if (it == record.end() || !it->is_string()) throw rt::FormatException("'VantorSDK_version' has no text 'SDKversion'");
    return it->get<std::string>();
}

// Assigning a fresh State also clears the ready flag.
void GameConfig::Reset() { S() = State{}; }

} // namespace VantorSDK::Scripts::Data

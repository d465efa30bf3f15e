/*
 * Loads the running game's settings into static fields and serves them through getters that load
 * on first use. A getter goes through EnsureReady to InitData, which copies the matching
 * deployment row, has ErrorCheck report the gaps and then marks the data ready, even when no row
 * was found. Reset undoes this at engine start-up, since static fields outlive a single boot.
 * BuildNumber and SDKversion bypass that state and, unlike the getters, throw on bad input.
 */
#include "sdk/Scripts/Data/GameConfig.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Resources.h"
#include "engine/ScriptableObject.h"
#include "engine/StartupHooks.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Exceptions.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Data {

namespace {
// Console lines: a getter may be the first thing a run reads, before the logging facade may be used.
void Log(const std::string& text) { engine::Console::Log("GameConfig: " + text); }
void LogError(const std::string& text) { engine::Console::LogError("GameConfig: " + text); }

nlohmann::json VersionRecord() {
    auto* asset = engine::Resources::Load<engine::TextAsset>(GameConfig::kVersionResource);
    if (!asset) throw rt::InvalidOperationException("the text resource 'VantorSDK_version' is missing");
    try {
        return nlohmann::json::parse(asset->text());
    } catch (const nlohmann::json::exception&) {
        // Hides the parser's own exception type, so callers need to handle only the runtime's
        // exceptions.
        throw rt::FormatException("the text resource 'VantorSDK_version' is not valid JSON");
    }
}
} // namespace

void GameConfig::EnsureReady(const char* property) {
    // The setters do not mark the data ready. A value set before the first read is therefore
    // overwritten by the row: SetNumLevels(50) followed by a row with 20 reads as 20, but stays 50
    // if the row has no number.
    if (isReady) return;
    Log(std::string(property) + " isn't ready, calling InitData()");
    InitData();
}

// #Property turns the getter's name into the text that the log shows as the cause of the load.
// Text getters return a reference to the static field, so a later setter or Reset shows through
// it.
#define GAME_CONFIG_GETTER(Type, Property, field)                                                             \
    Type GameConfig::Property() {                                                                             \
        EnsureReady(#Property);                                                                               \
        return field;                                                                                         \
    }
GAME_CONFIG_GETTER(const std::string&, GameName, gameName)
GAME_CONFIG_GETTER(bool, HasLevels, hasLevels)
GAME_CONFIG_GETTER(int, NumLevels, numLevels)
GAME_CONFIG_GETTER(int, LevelOffset, levelOffset)
GAME_CONFIG_GETTER(int, MinRatingLevel, minRatingLevel)
GAME_CONFIG_GETTER(int, MinRatingWins, minRatingWins)
GAME_CONFIG_GETTER(bool, SameGameScene, sameGameScene)
GAME_CONFIG_GETTER(const std::string&, Publisher, publisher)
GAME_CONFIG_GETTER(const std::string&, RateURL, rateURL)
GAME_CONFIG_GETTER(const std::string&, TermsURL, termsURL)
GAME_CONFIG_GETTER(const std::string&, DashboardTermsURL, dashboardTermsUrl)
GAME_CONFIG_GETTER(const std::string&, SupportURL, supportURL)
GAME_CONFIG_GETTER(const std::string&, MaxSDKKey, maxSDKKey)
GAME_CONFIG_GETTER(const std::string&, AdjustAppToken, adjustAppToken)
GAME_CONFIG_GETTER(const std::string&, GameIDString, gameIDString)
GAME_CONFIG_GETTER(const std::string&, GamePlatform, gamePlatform)
GAME_CONFIG_GETTER(const std::string&, IosUrlSuffix, iOSUrlSuffix)
#undef GAME_CONFIG_GETTER

void GameConfig::InitData() {
    Log("InitData()");
    const std::string& bundleId = engine::Application::identifier();
    // Held until the function ends, because row is a plain pointer obtained from these settings.
    std::shared_ptr<const platform::deployment::DeploymentSettings> settings;
    // A loading failure is only logged; settings stays null, so row is null too and the
    // missing-row branch is taken.
    try {
        settings = platform::deployment::DeploymentSettings::Current();
    } catch (const std::exception& e) {
        // The loader's messages name files and settings, never secret values.
        LogError(std::string("deployment settings unavailable: ") + e.what());
    }
    const platform::deployment::AppRow* row = settings ? settings->FindApp(bundleId) : nullptr;
    if (row) {
        Log("InitData() => " + row->title + " [" + row->platform + "]");
        gameName = row->title;
        publisher = row->publisher;
        gameIDString = row->gameIdString;
        gamePlatform = row->platform;
        iOSUrlSuffix = row->iosUrlSuffix;
        supportURL = row->helpCenterUrl;
        // Both terms addresses come from the row's single privacyUrl; they differ only if a setter
        // changes one.
        termsURL = row->privacyUrl;
        dashboardTermsUrl = row->privacyUrl;
        rateURL = row->storeUrl;
        // The key is looked up by publisher, so games of one publisher share it, while the token
        // below belongs to the bundle id.
        maxSDKKey = settings->MaxSdkKey(row->publisher);
        adjustAppToken = settings->AdjustAppToken(row->bundleId);
        // A column the row leaves out keeps the current value, 100 for numLevels after a reset; a
        // 0 that is present is taken as 0.
        hasLevels = row->hasLevels.value_or(hasLevels);
        numLevels = row->numLevels.value_or(numLevels);
        levelOffset = row->levelOffset.value_or(levelOffset);
        minRatingLevel = row->minRatingLevel.value_or(minRatingLevel);
        minRatingWins = row->minRatingWins.value_or(minRatingWins);
        sameGameScene = row->sameGameScene.value_or(sameGameScene);
    } else {
        LogError("Missing bundle ID!");
    }
    // ErrorCheck must read the fields and not the getters: isReady is still false here, so a
    // getter would call InitData again without end.
    ErrorCheck();
    isReady = true;
}

// Only reports. Nothing is corrected or thrown, so the load goes on with whatever is missing.
void GameConfig::ErrorCheck() {
    // The order fixes the index in the error line: an empty maxSDKKey is reported as
    // stringConfigs[4]. Reordering the list changes what logged numbers mean.
    const std::string* checked[] = {&publisher, &supportURL, &rateURL, &termsURL, &maxSDKKey, &gameName, &gamePlatform};
    for (size_t i = 0; i < std::size(checked); ++i)
        if (checked[i]->empty()) LogError("ErrorCheck() => Missing parameter at stringConfigs[" + std::to_string(i) + "]");
    if (gameIDString.empty()) LogError("ErrorCheck() => Missing Game ID String!");
    auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    Log("GameName: " + gameName);
    Log("HasLevels: " + flag(hasLevels));
    Log("NumLevels: " + std::to_string(numLevels));
    Log("SameGameScene: " + flag(sameGameScene));
    Log("MinRatingLevel: " + std::to_string(minRatingLevel));
    Log("MinRatingWins: " + std::to_string(minRatingWins));
    Log("Publisher: " + publisher);
    Log("SupportURL: " + supportURL);
    Log("TermsURL: " + termsURL);
    Log("RateURL: " + rateURL);
    Log("GameIDString: " + gameIDString);
    Log("GamePlatform: " + gamePlatform);
    Log("IosUrlSuffix: " + iOSUrlSuffix);
}

int GameConfig::BuildNumber() {
    auto record = VersionRecord();
    // find() gives end() for JSON that is not an object, so a bare array or number also ends in
    // the FormatException. A quoted number or 7.0 is refused as well.
    auto it = record.find("buildNumber");
    if (it == record.end() || !it->is_number_integer())
        throw rt::FormatException("'VantorSDK_version' has no integer 'buildNumber'");
    return it->get<int>();
}

std::string GameConfig::SDKversion() {
    auto record = VersionRecord();
    auto it = record.find("SDKversion");
    if (it == record.end() || !it->is_string()) throw rt::FormatException("'VantorSDK_version' has no text 'SDKversion'");
    return it->get<std::string>();
}

void GameConfig::Reset() {
    gameName.clear();
    isReady = false;
    hasLevels = false;
    // These numbers repeat the initialisers in the class and have to be changed together with
    // them, or the first boot would differ from later ones.
    numLevels = 100;
    levelOffset = 30;
    minRatingLevel = 12;
    minRatingWins = 5;
    sameGameScene = false;
    for (auto* text : {&publisher, &rateURL, &termsURL, &dashboardTermsUrl, &supportURL, &maxSDKKey, &adjustAppToken,
                       &gameIDString, &gamePlatform, &iOSUrlSuffix})
        text->clear();
}

ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "GameConfig reset", [] { GameConfig::Reset(); });

} // namespace VantorSDK::Scripts::Data

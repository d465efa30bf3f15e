/*
 * Builds the page's parameter list by passing the fixed identity pairs, then the caller's, through
 * one insert helper that refuses a repeated key.
 */
#include "sdk/Scripts/UI/Web/GameInfoDictionary.h"

#include "engine/Application.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/GameConfig.h"

namespace VantorSDK::Scripts::Data {

namespace {
// Looks the key up first because emplace on an ordered_map keeps the old value for a known key and
// does not throw.
void Add(GameInfoDictionary::GameInfo& info, const std::string& key, const std::string& value) {
    if (info.find(key) != info.end())
        throw rt::ArgumentException("An item with the same key has already been added. Key: " + key, "key");
    info.emplace(std::string(key), std::string(value));
}
} // namespace

GameInfoDictionary::GameInfo GameInfoDictionary::GetGameInfo(const Parameters* optionalParameters) {
    GameInfo info;
    Add(info, "appId", engine::Application::identifier());
    Add(info, "appVersion", engine::Application::version());
    Add(info, "sdkVersion", GameConfig::SDKversion());
    Add(info, "gameId", GameConfig::GameIDString());
    Add(info, "platform", GameConfig::GamePlatform());
    // Coming last, a caller's "platform" is refused instead of replacing the one above.
    if (optionalParameters)
        for (const auto& [key, value] : *optionalParameters) Add(info, key, value);
    return info;
}

} // namespace VantorSDK::Scripts::Data

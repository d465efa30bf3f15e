#pragma once
// The game identity parameters that the message-center page is loaded with: which app, version, SDK,
// game and platform is running, followed by the caller's own parameters.
// It keeps namespace Data but sits beside the web view, which loads its pages with them.
#include "runtime/TypeName.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace VantorSDK::Scripts::Data {

class GameInfoDictionary {
public:
    GameInfoDictionary() = delete;

    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using GameInfo = nlohmann::ordered_map<std::string, std::string>;

    // "appId", "appVersion", "sdkVersion", "gameId", "platform", then optionalParameters (may be null)
    // in their order. A key given twice fails with ArgumentException naming "key".
    static GameInfo GetGameInfo(const Parameters* optionalParameters = nullptr);
};

} // namespace VantorSDK::Scripts::Data

RT_TYPE_NAME(VantorSDK::Scripts::Data::GameInfoDictionary, "VantorSDK.Scripts.Data.GameInfoDictionary")

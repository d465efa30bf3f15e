#pragma once
// Storage keys that are unique per game: a base key with the game id text appended.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/GameKeyObject.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace VantorSDK::Scripts::Data {

class GameUniqueData {
public:
    GameUniqueData() = delete;

    // The running game's id text; fails with "GameUniqueData Broken" when it is empty.
    static std::string GetGameIdString();
    // basekey followed directly by the game id text.
    static std::string BuildGameKey(const std::string& basekey);
    static GameKeyObject GetGameKeyObject(const std::string& basekey, nlohmann::ordered_json defaultval);
    // Nothing is stored under these keys yet: always defaultval.
    static nlohmann::ordered_json ReadKey(const std::string& key, nlohmann::ordered_json defaultval);
};

} // namespace VantorSDK::Scripts::Data

RT_TYPE_NAME(VantorSDK::Scripts::Data::GameUniqueData, "VantorSDK.Scripts.Data.GameUniqueData")

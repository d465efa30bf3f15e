/*
 * Builds storage keys by appending the running game's id text to a base key; each key built here
 * passes through the one check that the id isn't empty.
 */
#include "sdk/Scripts/Data/GameUniqueData.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/GameConfig.h"

namespace VantorSDK::Scripts::Data {

std::string GameUniqueData::GetGameIdString() {
    const std::string& id = GameConfig::GameIDString();
    if (id.empty()) throw rt::Exception("GameUniqueData Broken");
    return id;
}

// With the id "g7", "coins" becomes "coinsg7" and an empty base key gives just "g7".
std::string GameUniqueData::BuildGameKey(const std::string& basekey) { return basekey + GetGameIdString(); }

GameKeyObject GameUniqueData::GetGameKeyObject(const std::string& basekey, nlohmann::ordered_json defaultval) {
    return GameKeyObject(BuildGameKey(basekey), std::move(defaultval));
}

nlohmann::ordered_json GameUniqueData::ReadKey(const std::string&, nlohmann::ordered_json defaultval) { return defaultval; }

} // namespace VantorSDK::Scripts::Data

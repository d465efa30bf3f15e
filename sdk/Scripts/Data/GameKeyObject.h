#pragma once
// A per-game storage key with the value it stands for.
#include "runtime/TypeName.h"

#include <nlohmann/json.hpp>

#include <string>

namespace VantorSDK::Scripts::Data {

class GameKeyObject {
public:
    GameKeyObject(std::string key, nlohmann::ordered_json val) : Key(std::move(key)), Val(std::move(val)) {}

    std::string Key;
    nlohmann::ordered_json Val;
};

} // namespace VantorSDK::Scripts::Data

RT_TYPE_NAME(VantorSDK::Scripts::Data::GameKeyObject, "VantorSDK.Scripts.Data.GameKeyObject")

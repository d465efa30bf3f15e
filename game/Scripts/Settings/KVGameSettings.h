#pragma once
// The game settings (asset "Settings/GameSettings"): the loss counter's cap, the fall speed curve and the
// lives and coins economy of the game template. The fall curve is checked when the asset loads: a curve
// that is not positive over the fall times (from the start of a run of falls on) would leave blocks
// hanging, so the asset does not load with one.
#include "engine/AnimationCurve.h"
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

#include <optional>
#include <string_view>
#include <type_traits>

namespace Tessary::Scripts::Settings {

enum class MapTypes { NoMap = 0, ScrollingsMap = 1, GridLevels = 2 };

class KVGameSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kPath = "Settings/GameSettings";

    int failAttempts = 1;
    // Fall speed (world units per second) against the seconds since a run of falls began.
    engine::AnimationCurve fallingCurve = engine::AnimationCurve::Linear(0, 0, 1, 0);

    static constexpr int kDefaultCapOfLife = 5;
    int CapOfLife = kDefaultCapOfLife;
    int coins = 0;
    int refillLifeCost = 0;
    int TotalTimeForRestLifeHours = 0;
    int TotalTimeForRestLifeMin = 0;
    int TotalTimeForRestLifeSec = 0;
    int continuePrice = 0;
    int movesContinue = 0;
    bool goMap = false;
    int afterLevel = 1;
    bool openMenuPlay = false;
    int coinsReward = 10;
    MapTypes mapType = MapTypes::NoMap;

    void Deserialize(const nlohmann::json& data) override;
    // The setting of that name and type: whole numbers (failAttempts, coins, continuePrice...) as int,
    // the switches (goMap, openMenuPlay) as bool; none for a name the settings have not of that type.
    template <class T>
    std::optional<T> GetAttribute(std::string_view name) const {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, bool>, "the settings hold int and bool fields");
        if constexpr (std::is_same_v<T, int>) return IntAttribute(name);
        else return BoolAttribute(name);
    }
    // Raises InvalidOperationException (with the time and value found) when the curve is not positive
    // at every time from 0 on: sampled densely over its keys, once more over its wrapped repeat, and
    // at every key.
    static void ValidateFallingCurve(const engine::AnimationCurve& curve);

private:
    std::optional<int> IntAttribute(std::string_view name) const;
    std::optional<bool> BoolAttribute(std::string_view name) const;
};

} // namespace Tessary::Scripts::Settings

RT_TYPE_NAME(Tessary::Scripts::Settings::KVGameSettings, "Tessary.Scripts.Settings.KVGameSettings")

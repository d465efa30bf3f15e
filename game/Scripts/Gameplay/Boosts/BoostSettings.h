#pragma once
// The boosters' settings (asset "Settings/BoostSettings"): per booster type its price, how many a
// purchase gives, the starting count, how many items a pre-level choice places and the first level
// where it opens.
#include "engine/ScriptableObject.h"
#include "game/Scripts/Gameplay/Boosts/BoostType.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::Boosts {

struct BoostParameters {
    // The type's name once the asset is read.
    std::string name;
    BoostType boostType = BoostType::None;
    int cost = 10;
    int purchasingAmount = 10;
    int startCount = 3;
    int countItems = 3;
    int openLevel = 1;
    std::string description;
};

class BoostSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kPath = "Settings/BoostSettings";

    std::vector<BoostParameters> boosts;

    // The first row of the type; null when the asset has none.
    const BoostParameters* Find(BoostType type) const;
    // The asset, loaded once; null (with an error logged) when it is missing or unreadable.
    static const BoostSettings* Load();

    void Deserialize(const nlohmann::json& data) override;
};

} // namespace Tessary::Scripts::Boosts

RT_TYPE_NAME(Tessary::Scripts::Boosts::BoostSettings, "Tessary.Scripts.Boosts.BoostSettings")

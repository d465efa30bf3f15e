/*
 * Turns the boosters' JSON asset into typed rows and looks them up by booster type. Load fetches
 * the asset, Deserialize fills the rows and Find searches them in order.
 */
#include "game/Scripts/Gameplay/Boosts/BoostSettings.h"

#include "engine/Console.h"
#include "engine/Resources.h"
#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::Boosts {

// The pointer leads into boosts, so it is good only until the rows are replaced; copy the row to
// keep it, as BoostButton does.
const BoostParameters* BoostSettings::Find(BoostType type) const {
    for (const BoostParameters& row : boosts)
        if (row.boostType == type) return &row;
    return nullptr;
}

const BoostSettings* BoostSettings::Load() {
    auto* settings = engine::Resources::Load<BoostSettings>(kPath);
    if (!settings) engine::Console::LogError(std::string("BoostSettings: the settings asset ") + kPath +
                                             " is missing or could not be read.");
    return settings;
}

void BoostSettings::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "BoostSettings");
    std::vector<BoostParameters> rows;
    for (const auto& entry : read.Array("boosts")) {
        Utils::JsonRead row(entry, "BoostSettings boost");
        BoostParameters parameters;
        int type = static_cast<int>(BoostType::None);
        row.Int("boostType", type);
        // Checked on the raw integer before the cast; both ends are accepted, None included.
        if (type < static_cast<int>(BoostType::Rocket) || type > static_cast<int>(BoostType::None))
            row.Fail("boostType", "a booster type from 0 to 7");
        parameters.boostType = static_cast<BoostType>(type);
        // Derived from the type rather than read from the entry.
        parameters.name = rt::EnumToString(parameters.boostType);
        row.Int("cost", parameters.cost);
        row.Int("purchasingAmount", parameters.purchasingAmount);
        row.Int("startCount", parameters.startCount);
        row.Int("countItems", parameters.countItems);
        row.Int("openLevel", parameters.openLevel);
        row.String("description", parameters.description);
        rows.push_back(std::move(parameters));
    }
    // Rows are gathered in a local list first, so an exception part-way leaves boosts unchanged.
    boosts = std::move(rows);
}

} // namespace Tessary::Scripts::Boosts

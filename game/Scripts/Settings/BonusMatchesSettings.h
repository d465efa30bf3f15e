#pragma once
// The bonus table (asset "Settings/BonusMatchesSettings"): which bonus a group of a given size forms.
// Rows are tried in order and the first row whose range holds the size wins; bonus number 0 forms none.
// The table is checked when it loads: it must cover every group size from 1 up to the largest group a
// board can hold, and hold a row with bonus number 0 (the largest group that forms no bonus).
#include "engine/Prefab.h"
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

#include <optional>
#include <vector>

namespace Tessary::Scripts::Settings {

struct BonusMatch {
    int minMatches = 0;
    int maxMatches = 0;
    int bonusNum = 0;
    // The bonus item it forms (none for bonus number 0).
    engine::Prefab prefab;
};

class BonusMatchesSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kPath = "Settings/BonusMatchesSettings";

    std::vector<BonusMatch> BonusMatches;

    // Reads the rows, then Validate; a table that fails it does not load.
    void Deserialize(const nlohmann::json& data) override;
    // Raises InvalidOperationException naming the first group size from 1 to largestGroup that no row
    // covers, or the missing bonus-0 row.
    void Validate(int largestGroup) const;

    // The bonus number of the first row covering the size; none when no row covers it.
    std::optional<int> FindBonusNum(int matches) const;
    // The first row with bonus number 0; null without one.
    const BonusMatch* NoBonusRow() const;
};

} // namespace Tessary::Scripts::Settings

RT_TYPE_NAME(Tessary::Scripts::Settings::BonusMatchesSettings, "Tessary.Scripts.Settings.BonusMatchesSettings")

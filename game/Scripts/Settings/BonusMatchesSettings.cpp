/*
 * Loads the bonus table and answers which bonus a group size forms. Loading ends in Validate, so a
 * table that got through gives FindBonusNum an answer for every size a board can hold and
 * NoBonusRow a row to return.
 */
#include "game/Scripts/Settings/BonusMatchesSettings.h"

#include "game/Scripts/Gameplay/LevelHandle/Level.h"
#include "game/Scripts/Utils/JsonRead.h"
#include "runtime/Exceptions.h"

namespace Tessary::Scripts::Settings {

void BonusMatchesSettings::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "BonusMatchesSettings");
    std::vector<BonusMatch> rows;
    for (const auto& entry : read.Array("BonusMatches")) {
        Utils::JsonRead row(entry, "BonusMatchesSettings row");
        BonusMatch match;
        row.Int("minMatches", match.minMatches);
        row.Int("maxMatches", match.maxMatches);
        row.Int("bonusNum", match.bonusNum);
        row.Template("prefab", match.prefab);
        rows.push_back(std::move(match));
    }
    BonusMatches = std::move(rows);
    // Works on the member, so the rows have to be moved in first; when it raises, the rejected
    // rows are already in BonusMatches.
    Validate(LevelHandle::Level::kLargestBoardCells);
}

void BonusMatchesSettings::Validate(int largestGroup) const {
    if (!NoBonusRow())
        throw rt::InvalidOperationException("BonusMatchesSettings: no row has bonus number 0 (the groups that form no bonus).");
    // A found bonus number 0 counts as covered: the test is on the optional, not on the number in
    // it.
    for (int size = 1; size <= largestGroup; ++size)
        if (!FindBonusNum(size))
            throw rt::InvalidOperationException("BonusMatchesSettings: no row covers a group of " + std::to_string(size) +
                                                " (rows must cover every size from 1 to " +
                                                std::to_string(largestGroup) + ").");
}

std::optional<int> BonusMatchesSettings::FindBonusNum(int matches) const {
    // Both ends of a range belong to it. Ranges may overlap: with 5 to 6 before 6 to 9, size 6
    // takes the first.
    for (const auto& row : BonusMatches)
        if (row.minMatches <= matches && matches <= row.maxMatches) return row.bonusNum;
    return std::nullopt;
}

// The result points into BonusMatches, so it holds only while that list is not changed.
const BonusMatch* BonusMatchesSettings::NoBonusRow() const {
    for (const auto& row : BonusMatches)
        if (row.bonusNum == 0) return &row;
    return nullptr;
}

} // namespace Tessary::Scripts::Settings

/*
 * Stores stars and scores as integers in PlayerPrefs, one key of each kind per level, and finds
 * the first unwon level by counting up over the stored stars. A save writes the stars before it
 * searches, since the search reads them back. Level 0 reads as won, so a counter starting at 0 can
 * move past it.
 */
#include "game/Scripts/MapScripts/PlayerPrefsMapProgressManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <fmt/format.h>

namespace Tessary::Scripts {

namespace {
using engine::PlayerPrefs;

// The level with at least three digits, zero-padded; a minus sign stays in front of the digits.
std::string LevelText(int level) {
    // Widened before the sign is flipped, because negating the smallest int would overflow; -7
    // gives "-007".
    long long value = level;
    return fmt::format("{}{:03d}", value < 0 ? "-" : "", value < 0 ? -value : value);
}
} // namespace

std::string PlayerPrefsMapProgressManager::StarsKey(int level) { return "Level." + LevelText(level) + ".StarsCount"; }

std::string PlayerPrefsMapProgressManager::ScoreKey(int level) { return "Level." + LevelText(level) + ".Score"; }

int PlayerPrefsMapProgressManager::CurrentLevel() {
    if (currentLevel == 0) currentLevel = VantorSDK::Scripts::Helper::DisplayLevelManager::realLevel();
    return currentLevel;
}

void PlayerPrefsMapProgressManager::SaveLevelStarsCount(int level, int stars, int score) {
    // Set first, so that the Save ending the overload below covers the score too.
    PlayerPrefs::SetInt(ScoreKey(level), score);
    SaveLevelStarsCount(level, stars);
}

void PlayerPrefsMapProgressManager::SaveLevelStarsCount(int level, int starsCount) {
    PlayerPrefs::SetInt(StarsKey(level), starsCount);
    // With 1 to 3 won, saving 12 finds 4, so LastLevel becomes 12; with 1 to 11 won it finds 13
    // and LastLevel stays.
    if (GetLastLevel() < level) PlayerPrefs::SetInt(kLastLevel, level);
    PlayerPrefs::Save();
}

int PlayerPrefsMapProgressManager::LoadLevelStarsCount(int level) const {
    if (level == 0) return 1;
    return PlayerPrefs::GetInt(StarsKey(level), 0);
}

// The loop only raises the counter, so a level cleared below it goes unseen by this instance.
int PlayerPrefsMapProgressManager::GetLastLevel() {
    while (LoadLevelStarsCount(tempsaveCounter) > 0) ++tempsaveCounter;
    return tempsaveCounter;
}

void PlayerPrefsMapProgressManager::ClearLevelProgress(int level) { PlayerPrefs::DeleteKey(StarsKey(level)); }

void PlayerPrefsMapProgressManager::OpenAllLevels() {
    for (int level = 1; level <= 999; ++level) PlayerPrefs::SetInt(StarsKey(level), 3);
    PlayerPrefs::Save();
}

int PlayerPrefsMapProgressManager::RandomLevel() {
    // Range leaves its upper bound out, hence the + 1.
    randomLevel = engine::Random::Range(10, VantorSDK::Scripts::Data::GameConfig::NumLevels() + 1);
    return randomLevel;
}

} // namespace Tessary::Scripts

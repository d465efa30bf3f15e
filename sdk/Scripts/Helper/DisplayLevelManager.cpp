/*
 * Turns the ever-rising displayed level into a real level and keeps stored progress in that
 * displayed form. Reading the level first runs the one-time conversion, then folds any pending
 * replay cycles, and only then returns the stored number. The conversion flag, the pending count
 * and the level share the preference store, so the order of writes and saves matters.
 */
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Constants/Prefs.h"

#include <algorithm>

namespace VantorSDK::Scripts::Helper {

namespace {
using engine::PlayerPrefs;
using Prefs = ::Constants::Prefs;

std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }
} // namespace

DisplayLevelManager::Cycle DisplayLevelManager::CurrentCycle() {
    int last = std::max(Data::GameConfig::NumLevels(), 1);
    // The line above keeps last at 1 or more, so the clamp bounds are valid and the length is at
    // least 1, which the modulo in ConvertDisplayToRealLevel needs.
    int offset = std::clamp(Data::GameConfig::LevelOffset(), 1, last);
    return {last, offset, last - offset + 1};
}

int DisplayLevelManager::currentLevel() {
    if (PlayerPrefs::GetInt(kConvertedCompleteFlag, 0) == 0) {
        // The flag goes first: a conversion that reads currentLevel itself must not start again.
        PlayerPrefs::SetInt(kConvertedCompleteFlag, 1);
        PlayerPrefs::Save();
        _converting = true;
        try {
            if (*ConvertLegacyLevel)
                (*ConvertLegacyLevel)();
            else
                AddLoopsToDisplayLevel();
        } catch (...) {
            // The stored flag stays set after a throw, so a later read skips the conversion and
            // folds whatever count is still stored.
            _converting = false;
            throw;
        }
        _converting = false;
        PlayerPrefs::SetInt(Prefs::GAME_REPLAY_COUNT, 0);
        PlayerPrefs::Save();
    }
    // Cycles left pending by a game's own conversion are dropped above, not folded by its reads here.
    if (!_converting) AddLoopsToDisplayLevel();
    return std::max(1, PlayerPrefs::GetInt(Prefs::GAME_CURRENT_LEVEL, 1));
}

void DisplayLevelManager::SetCurrentLevel(int value) {
    PlayerPrefs::SetInt(Prefs::GAME_CURRENT_LEVEL, value);
    PlayerPrefs::Save();
}

int DisplayLevelManager::ConvertDisplayToRealLevel(int displayLevel) {
    if (displayLevel <= 0) return 1;
    auto cycle = CurrentCycle();
    if (displayLevel <= cycle.last) return displayLevel;
    // With last 100 and offset 30 the length is 71: level 171 gives 70 % 71 + 30 = 100, and 172
    // gives 71 % 71 + 30 = 30.
    return (displayLevel - cycle.last - 1) % cycle.length + cycle.offset;
}

int DisplayLevelManager::ConvertRealLevelToDisplayLevel(int gameReplayLoop, int oldGameNumLevels, int gameCurrentLevel) {
    std::int64_t cycleLength = static_cast<std::int64_t>(oldGameNumLevels) - Data::GameConfig::LevelOffset() + 1;
    return Wrap(gameCurrentLevel + static_cast<std::int64_t>(Wrap(gameReplayLoop * cycleLength)));
}

void DisplayLevelManager::AddLoopsToDisplayLevel() {
    int pending = PlayerPrefs::GetInt(Prefs::GAME_REPLAY_COUNT, 0);
    if (pending <= 0) return;
    // Clearing and saving the count before the level is written means an interruption in between
    // cannot fold the same cycles twice.
    PlayerPrefs::SetInt(Prefs::GAME_REPLAY_COUNT, 0);
    PlayerPrefs::Save();
    auto cycle = CurrentCycle();
    SetCurrentLevel(Wrap(PlayerPrefs::GetInt(Prefs::GAME_CURRENT_LEVEL, 1) +
                         static_cast<std::int64_t>(Wrap(static_cast<std::int64_t>(pending) * cycle.length))));
}

} // namespace VantorSDK::Scripts::Helper

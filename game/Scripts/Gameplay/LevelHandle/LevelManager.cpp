#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace Tessary::Scripts {

namespace {
using VantorSDK::Scripts::Helper::DisplayLevelManager;
} // namespace

void LevelManager::Awake() {
    allLevelsCompleteCount = engine::PlayerPrefs::GetInt(kAllLevelsCompleteCount, 0);
    int cycles = allLevelsCompleteCount;
    DisplayLevelManager::ConvertLegacyLevel = [cycles] { ConvertLegacyProgress(cycles); };
}

void LevelManager::ConvertLegacyProgress(int completedCycles) {
    engine::Console::Log("Convert Legacy running");
    int realLevel = engine::PlayerPrefs::GetInt(::Constants::Prefs::GAME_CURRENT_LEVEL, 1);
    DisplayLevelManager::SetCurrentLevel(
        DisplayLevelManager::ConvertRealLevelToDisplayLevel(completedCycles, kLegacyNumLevels, realLevel));
    int displayLevel = DisplayLevelManager::currentLevel();
    VantorSDK::Scripts::Logging::ULog::Log("DisplayLevelManager : newRealLevel = " +
                                           std::to_string(DisplayLevelManager::ConvertDisplayToRealLevel(displayLevel)));
}

} // namespace Tessary::Scripts

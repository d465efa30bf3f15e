#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace Tessary::Scripts {

namespace {
using VantorSDK::Scripts::Helper::DisplayLevelManager;

// The run's level manager.
engine::RunStatic<engine::Ref<LevelManager>> current;
engine::Ref<LevelManager>& Current() { return *current; }

template <class T>
T* LoadSettings(const char* path) {
    T* asset = engine::Resources::Load<T>(path);
    if (!asset)
        engine::Console::LogError(std::string("LevelManager: the settings asset ") + path +
                                  " is missing or could not be read.");
    return asset;
}
} // namespace

LevelManager* LevelManager::Instance() { return Current().Get(); }

void LevelManager::Awake() {
    if (Current() && Current().Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Current() = this;
    bonusMatch = LoadSettings<Settings::BonusMatchesSettings>(Settings::BonusMatchesSettings::kPath);
    gameSettings = LoadSettings<Settings::KVGameSettings>(Settings::KVGameSettings::kPath);
    DebugSettings = LoadSettings<Settings::DebugSettings>(Settings::DebugSettings::kPath);
    allLevelsCompleteCount = engine::PlayerPrefs::GetInt(kAllLevelsCompleteCount, 0);
    int cycles = allLevelsCompleteCount;
    DisplayLevelManager::ConvertLegacyLevel = [cycles] { ConvertLegacyProgress(cycles); };
}

void LevelManager::SetGameState(Scripts::GameState state) {
    gameState = state;
    engine::Console::Log("LevelManager: gamestate =  " + rt::EnumToString(state));
    OnGamestateChanged->Raise(state);
}

void LevelManager::ClearMatches() {
    // The groups go back to their pool; their lists are refilled in place by the next recording, so a
    // board that does not change costs no reference counting.
    matches.clear();
    _matchesInUse = 0;
    ++_recordStamp;
}

void LevelManager::AddMatches() {
    for (Items::Item* item : matchedSquares)
        if (item->_recordedStamp == _recordStamp) return;
    if (_matchesInUse == _matchesPool.size()) _matchesPool.push_back(std::make_unique<Matches>());
    Matches* group = _matchesPool[_matchesInUse++].get();
    group->items.resize(matchedSquares.size());
    for (size_t i = 0; i < matchedSquares.size(); ++i) {
        Items::Item* item = matchedSquares[i];
        item->_recordedStamp = _recordStamp;
        if (group->items[i].Get() != item) group->items[i] = item;
    }
    matches.push_back(group);
}

void LevelManager::DestroySpriteEvent(engine::Sprite* sprite, engine::Vector3 position, Items::Item* item,
                                      std::function<void(bool)> callback) {
    OnDestroySprite->Raise(sprite, position, item, std::move(callback));
}

void LevelManager::RestartLevel() {
    levelNum = DisplayLevelManager::realLevel();
    engine::Console::Log("restartedLevel = " + std::to_string(levelNum));
    engine::SceneManager::LoadScene("game");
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

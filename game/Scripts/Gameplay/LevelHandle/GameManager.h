#pragma once
// The puzzle's persistent component: one instance for the whole run, kept across scene loads, carrying
// what must outlive a reload of the game scene (the restarted level, the chosen boosters, the win flag)
// and the progress store. A later copy in another scene removes its own object. It also fixes the frame
// rate, and holds the game template's lives and coins (which this game's flow never spends).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/Gameplay/Boosts/BoostType.h"
#include "game/Scripts/MapScripts/PlayerPrefsMapProgressManager.h"
#include "game/Scripts/Settings/KVGameSettings.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts {

class GameManager : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

    // The live instance; null before one woke and once it was destroyed.
    static GameManager* Instance() { return _instance->Get(); }

    // Pre-level boosters chosen before the level; consumed and cleared when play starts.
    std::vector<BoostType> boostTypes;
    // The in-level booster armed by a booster button; the next tap applies the first and clears the list.
    std::vector<BoostType> boostTypesGame;
    // The level being restarted (above 0 after a restart).
    int restartedLevel = 0;
    // Set when a level reaches its pre-win sequence.
    bool win = false;
    // The authored level count; editor-set, else the game's configured count.
    int totalLevels = 0;

    // The game template's economy. Each counter is optional: without one the value is the preference
    // of the same name ("coins", "life").
    static constexpr const char* kCoins = "coins";
    static constexpr const char* kLife = "life";
    static constexpr const char* kDateOfExit = "DateOfExit";
    static constexpr const char* kRestLifeTimer = "RestLifeTimer";
    engine::Ref<GameGUI::GUICounter> coins;
    engine::Ref<GameGUI::GUICounter> lives;
    // The lives timer's time of the last exit and its seconds left, read at creation; a positive rest
    // is stored again when the application pauses or quits.
    static inline std::string DateOfExit;
    float RestLifeTimer = 0;
    // The level map's flag for opening the next level.
    bool openNextLevel = false;
    // "Settings/GameSettings", loaded at creation; null when the asset is missing.
    Settings::KVGameSettings* gameSettings = nullptr;

    int GetCoins() const;
    // Spends price coins when there are enough; true on success. A negative price spends nothing.
    bool Purchasing(int price);
    int GetLife() const;
    // More than 0 lives.
    bool CheckLife() const;
    // The lives have reached the settings' CapOfLife.
    bool IsLifeFull() const;
    // Takes one life; true when there was one to take (the count never goes below 0).
    bool SpendLife();

    // The template's menu scene, where a first session is handed its starting boosters.
    static constexpr const char* kMainScene = "main";

    PlayerPrefsMapProgressManager& MapProgressManager() { return _mapProgressManager; }

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void GrantFirstSessionBoosters();
    void StoreRestLifeTimer();
    void SetCounter(engine::Ref<GameGUI::GUICounter>& counter, const char* key, int value);

    PlayerPrefsMapProgressManager _mapProgressManager;
    static inline engine::RunStatic<engine::Ref<GameManager>> _instance;
};

} // namespace Tessary::Scripts

RT_TYPE_NAME(Tessary::Scripts::GameManager, "Tessary.Scripts.GameManager")

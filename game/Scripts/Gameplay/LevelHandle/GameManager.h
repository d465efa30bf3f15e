#pragma once
// The puzzle's persistent component: one instance for the whole run, kept across scene loads, carrying
// what must outlive a reload of the game scene (the restarted level, the chosen boosters, the win flag)
// and the progress store. A later copy in another scene removes its own object. It also fixes the frame
// rate.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "game/Scripts/Gameplay/Boosts/BoostType.h"
#include "game/Scripts/MapScripts/PlayerPrefsMapProgressManager.h"
#include "runtime/TypeName.h"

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

    // The game template's coins (the preference "coins"; this game's flow earns none).
    static constexpr const char* kCoins = "coins";
    int GetCoins() const;
    // Spends price coins when there are enough; true on success.
    bool Purchasing(int price);

    PlayerPrefsMapProgressManager& MapProgressManager() { return _mapProgressManager; }

    void Awake() override;

private:
    PlayerPrefsMapProgressManager _mapProgressManager;
    static inline engine::RunStatic<engine::Ref<GameManager>> _instance;
};

} // namespace Tessary::Scripts

RT_TYPE_NAME(Tessary::Scripts::GameManager, "Tessary.Scripts.GameManager")

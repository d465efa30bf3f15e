#pragma once
// The lose-streak booster gift. Each time it is enabled (the level's lose screen shows it) it counts the
// boosters the player holds on the open booster buttons (BoostButton::OpenButtons)
// and records the loss: below maxLoseStreak losses in a row, or while the player holds maxBonusReceived
// boosters or more, the stored "LoseStreak" grows; otherwise one open button gets a booster, the reward
// popup shows its icon and the streak starts again.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::Boosts {

class BoosterManager : public engine::Component {
public:
    static constexpr const char* kLoseStreak = "LoseStreak";

    static BoosterManager* instance();

    engine::Ref<engine::GameObject> boosterRewardPopup;
    engine::Ref<engine::Image> boosterIcon;
    int maxLoseStreak = 3;
    int maxBonusReceived = 4;
    int totalBonusCount = 0;
    std::vector<engine::Ref<BoostButton>> activeBoosters;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    void GameLose();
    // One booster to a random open button, shown on the reward popup; false with no open button.
    bool IncrementRandomBoosters();
    void ResetLoseStreak();

private:
    void CollectOpenBoosters();
};

} // namespace Tessary::Scripts::Boosts

RT_TYPE_NAME(Tessary::Scripts::Boosts::BoosterManager, "Tessary.Scripts.Boosts.BoosterManager")

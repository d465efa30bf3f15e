/*
 * Each enable runs one pass: the open buttons and their total count are gathered afresh, then the
 * stored streak and that total decide between growing the streak and giving a booster. The streak
 * lives in the preference store, so it outlasts the component, while the list and the total do
 * not. The award draws from the gathered list, so collecting has to come before GameLose.
 */
#include "game/Scripts/Gameplay/Boosts/BoosterManager.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/RunStatic.h"

namespace Tessary::Scripts::Boosts {

namespace {
engine::RunStatic<engine::Ref<BoosterManager>> current;
} // namespace

BoosterManager* BoosterManager::instance() { return current->Get(); }

void BoosterManager::Awake() { *current = this; }

void BoosterManager::OnDestroy() {
    // Clears only its own registration, so a manager that registered later in Awake is kept when
    // this one goes.
    if (current->Get() == this) *current = nullptr;
}

void BoosterManager::OnEnable() {
    CollectOpenBoosters();
    GameLose();
}

void BoosterManager::CollectOpenBoosters() {
    activeBoosters.clear();
    totalBonusCount = 0;
    for (BoostButton* button : BoostButton::OpenButtons()) {
        activeBoosters.emplace_back(button);
        totalBonusCount += button->count;
    }
}

void BoosterManager::GameLose() {
    const int streak = engine::PlayerPrefs::GetInt(kLoseStreak, 0);
    // The stored streak leaves out the loss being recorded, hence the minus one: with
    // maxLoseStreak 3, a stored 2 means this is the third loss. Holding 4 boosters still blocks
    // the gift, and the streak then goes on to 3.
    if (streak < maxLoseStreak - 1 || totalBonusCount >= maxBonusReceived) {
        engine::Console::Log("BoostManager: lose streak " + std::to_string(streak + 1) + ", boosters held " +
                             std::to_string(totalBonusCount) + ", no award");
        engine::PlayerPrefs::SetInt(kLoseStreak, streak + 1);
        return;
    }
    engine::Console::Log("BoostManager: lose streak " + std::to_string(streak + 1) + ", boosters held " +
                         std::to_string(totalBonusCount) + ", awarding a booster");
    // Without an open button nothing is given, and the streak waits for the next loss.
    if (!IncrementRandomBoosters()) {
        engine::Console::LogWarning("BoostManager: no open booster button to award");
        return;
    }
    ResetLoseStreak();
}

bool BoosterManager::IncrementRandomBoosters() {
    if (activeBoosters.empty()) return false;
    BoostButton* button = activeBoosters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(activeBoosters.size())))].Get();
    if (!button) return false;
    button->IncrementBoostCount(1);
    engine::Console::Log("BoostManager: awarded one " + rt::EnumToString(button->boostType));
    if (boosterIcon && button->icon) boosterIcon->SetSprite(button->icon->sprite());
    if (boosterRewardPopup) boosterRewardPopup->SetActive(true);
    return true;
}

void BoosterManager::ResetLoseStreak() {
    engine::Console::Log("BoostManager: Resetting lose streak, award given");
    engine::PlayerPrefs::SetInt(kLoseStreak, 0);
}

} // namespace Tessary::Scripts::Boosts

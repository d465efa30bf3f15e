/*
 * Runs the win menu's star and reward sequence, and starts play from the main menu. Each time the
 * win menu is enabled, OnEnable resets the stars, takes a fresh list of open boosters and starts
 * ShowStars, which works through both over several frames. Next passes the press to KVGameHandler,
 * which later calls back into this popup.
 */
#include "game/Scripts/GameGUI/Popups/MenuComplete.h"

#include "engine/Console.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/YieldInstruction.h"
#include "game/Scripts/GameGUI/Popups/KVGameHandler.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Settings/KVGameSettings.h"

namespace Tessary::Scripts::GameGUI {

void MenuComplete::Awake() {
    Popup::Awake();
    RegisterAnimationEvent("AnimateCharacter", [this] { AnimateCharacter(); });
}

void MenuComplete::OnEnable() {
    activeBoosters.clear();
    rewardedBooster = nullptr;
    for (Boosts::BoostButton* button : Boosts::BoostButton::OpenButtons()) activeBoosters.emplace_back(button);
    for (auto& star : stars)
        if (star) star->SetActive(false);
    // A run left over from an earlier enabling is stopped first; two at once would both show stars
    // and could both give a booster.
    if (_stars && _stars.IsRunning()) StopCoroutine(_stars);
    _stars = StartCoroutine(ShowStars());
}

engine::Routine MenuComplete::ShowStars() {
    auto* levelManager = LevelManager::Instance();
    const int earned = levelManager ? levelManager->Stars() : 0;
    for (int i = 0; i < earned && i < static_cast<int>(stars.size()); ++i) {
        // The wait comes before each star, so three stars appear at 0.5, 1.0 and 1.5 s.
        co_yield engine::WaitForSeconds(kStarDelay);
        if (stars[static_cast<size_t>(i)]) stars[static_cast<size_t>(i)]->SetActive(true);
    }
    if (earned < 3) co_return;
    std::vector<Boosts::BoostButton*> open;
    // The list was taken before the waits, so entries that no longer hold a button are left out
    // here.
    for (auto& button : activeBoosters)
        if (button) open.push_back(button.Get());
    if (open.empty()) co_return;
    engine::Console::Log("MenuComplete: Give random booster");
    // The index must stay below open.size(), so Range has to leave out its upper bound: with one
    // button, Range(0, 1) gives 0. The empty list has already returned above.
    auto* chosen = open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
    chosen->IncrementBoostCount(1);
    rewardedBooster = chosen;
    if (boosterRewardIcon) {
        if (chosen->icon) boosterRewardIcon->SetSprite(chosen->icon->sprite());
        boosterRewardIcon->gameObject()->SetActive(true);
    }
    if (starsAnim) starsAnim->SetEnabled(true);
}

void MenuComplete::Next() {
    if (auto* handler = KVGameHandler::instance()) handler->OnPlayAgainButtonPressed(this);
    else engine::Console::LogError("MenuComplete: no game handler for the next level");
}

void MenuComplete::AnimateCharacter() {
    if (character) character->SetTrigger("happy");
}

void MainMenu::StartGame() {
    using Settings::KVGameSettings;
    using Settings::MapTypes;
    auto* settings = engine::Resources::Load<KVGameSettings>(KVGameSettings::kPath);
    auto* gameManager = GameManager::Instance();
    // Missing settings count as NoMap, so the ScrollingsMap case can use settings without a null
    // check.
    switch (settings ? settings->mapType : MapTypes::NoMap) {
    case MapTypes::NoMap:
        // The play menu of the last level reached.
        if (gameManager) gameManager->MapProgressManager().SetCurrentLevel(gameManager->MapProgressManager().GetLastLevel());
        if (auto* manager = PopupManager::Instance()) manager->Show("play1");
        break;
    case MapTypes::ScrollingsMap: {
        const int current = gameManager ? gameManager->MapProgressManager().CurrentLevel() : 1;
        // The comparison is strict: with afterLevel at 5, level 5 still opens "game" and level 6
        // opens "map".
        OpenScene(current > settings->afterLevel ? "map" : "game");
        break;
    }
    case MapTypes::GridLevels: OpenScene("grid"); break;
    }
}

} // namespace Tessary::Scripts::GameGUI

/*
 * Small scripts that mostly act once, at start or on enable. The paged popup instead funnels each
 * change of i through ShowPage, which brings i back into range and refreshes pages and buttons
 * together.
 */
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialComponents.h"

#include "engine/YieldInstruction.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialGamePopup.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"

#include <algorithm>

namespace Tessary::Scripts::GameGUI {

void TutorialPopup::OnEnable() { ShowPage(); }

void TutorialPopup::ShowPage() {
    const int pages = static_cast<int>(tutorials.size());
    // With 3 pages, Next on page 2 makes i 3 and this returns it to 2. Without pages the range is
    // 0 to 0, and both buttons end up hidden.
    i = std::clamp(i, 0, std::max(0, pages - 1));
    for (int page = 0; page < pages; ++page)
        if (auto* object = tutorials[static_cast<size_t>(page)].Get()) object->SetActive(page == i);
    if (back) back->SetActive(i > 0);
    if (next) next->SetActive(i < pages - 1);
}

void TutorialPopup::Next() {
    ++i;
    ShowPage();
}

void TutorialPopup::Back() {
    --i;
    ShowPage();
}

void FingerAnimation::Start() {
    if (trigger.empty()) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void FingerTutorial::Start() {
    if (animator) animator->SetEnabled(true);
}

void BoostTutorialIcon::Start() { StartCoroutine(WaitForHighlight()); }

engine::Routine BoostTutorialIcon::WaitForHighlight() {
    // A popup that is gone also ends the wait, which would otherwise never finish; hence the
    // second check of popup below.
    engine::WaitUntil found([this] { return !popup || popup->hightLightedUIObject; });
    co_yield found;
    engine::GameObject* highlight = popup ? popup->hightLightedUIObject.Get() : nullptr;
    auto* booster = highlight ? highlight->GetComponent<Boosts::BoostButton>() : nullptr;
    if (booster && booster->icon && image) image->SetSprite(booster->icon->sprite());
}

} // namespace Tessary::Scripts::GameGUI

/*
 * Spawn checks what it needs before it makes anything: a remembered result, a streak window among
 * the receptacle's parents, then a canvas at or above that window. Only then does it instantiate
 * the template and pass all three pieces to Setup, which keeps its own copy of the result.
 * FadeOutFinished later reads that copy to decide on the jar's animation, so a newer result given
 * to the spawner does not affect a pop-up already open.
 */
#include "sdk/Streak/Scripts/UI/Window/KeptStreakPopupWindow.h"

#include "SharedSDK/Scripts/Extensions/CanvasExtensions.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

namespace VantorSDK::Streak::Scripts::UI {

KeptStreakPopupWindow* KeptStreakWindowSpawner::Spawn(StreakRewardReceptacle* rewardReceptacle) {
    // The result is not cleared after use, so a later call without a new one opens the pop-up with
    // the same result.
    if (!_keptStreakRewardContext) {
        engine::Console::LogError("No quest result for keep streak set; will not spawn");
        return nullptr;
    }
    StreakWindow* window = rewardReceptacle ? rewardReceptacle->gameObject()->GetComponentInParent<StreakWindow>(true) : nullptr;
    if (!window) {
        engine::Console::LogError("didn't find streak window in hierarchy!");
        return nullptr;
    }
    if (!window->gameObject()->GetComponentInParent<engine::Canvas>(true)) {
        engine::Console::LogError("didn't find canvas in hierarchy!");
        return nullptr;
    }
    engine::GameObject* made = engine::Object::Instantiate(engine::Prefab(keptStreakWindowTemplate), window->transform());
    auto* popup = made ? made->GetComponent<KeptStreakPopupWindow>() : nullptr;
    if (!popup) {
        engine::Console::LogError("the kept-streak template has no pop-up");
        // Leaves no half-made object behind under the window when the template lacks the
        // component.
        if (made) engine::Object::Destroy(made);
        return nullptr;
    }
    popup->Setup(window, rewardReceptacle, *_keptStreakRewardContext);
    return popup;
}

void KeptStreakPopupWindow::Setup(StreakWindow* window, StreakRewardReceptacle* receptacle,
                                  const Data::QuestCompleteResult& rewardContext) {
    _owningReceptacle = receptacle;
    _rewardContext = rewardContext;
    transform()->SetParent(window->transform(), false);
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) {
        // Anchors in opposite corners tie the pop-up to the window's whole rectangle; the size
        // delta stays as the template set it.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
    }
    if (sortingModifier) {
        // Has to follow the reparenting, because the canvas is searched for through the parents.
        engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>(true);
        engine::Canvas* root = canvas ? SharedSDK::Scripts::Extensions::CanvasExtensions::GetRootCanvas(canvas, true) : nullptr;
        if (root) sortingModifier->OverrideSourceCanvas(root, true);
    }
    onWindowAppeared.Raise(receptacle);
}

void KeptStreakPopupWindow::BeginDissolve() {
    if (dissolveEffect) dissolveEffect->SetEnabled(true);
}

void KeptStreakPopupWindow::FadeOutFinished() {
    // The jar may be gone by now; listeners then receive null.
    StreakRewardReceptacle* receptacle = _owningReceptacle.Get();
    if (receptacle && _rewardContext.Reward() == Data::RewardType::KeepStreak && _rewardContext.Maxed())
        receptacle->ShowMaxTokenAnimation();
    // Raised before the destruction, so listeners still find the pop-up in place.
    onWindowDisappeared.Raise(receptacle);
    engine::Object::Destroy(gameObject());
}

} // namespace VantorSDK::Streak::Scripts::UI

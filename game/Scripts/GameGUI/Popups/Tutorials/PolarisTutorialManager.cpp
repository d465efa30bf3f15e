/*
 * Keeps one mascot reachable through _instance and drives its animator and its object's
 * visibility. References left unset are skipped, so callers need not check them.
 */
#include "game/Scripts/GameGUI/Popups/Tutorials/PolarisTutorialManager.h"

#include "engine/Console.h"
#include "engine/YieldInstruction.h"

namespace Tessary::Scripts::GameGUI {

namespace {
engine::Routine HideAfter(engine::Ref<PolarisTutorialManager> mascot) {
    co_yield engine::WaitForSeconds(PolarisTutorialManager::kHideDelay);
    engine::Console::Log("TutorialGamePopup: Finished animation");
    // The Ref is tested after the wait, because the mascot may have been destroyed during it.
    if (mascot) mascot->SetActiveState(false);
}
} // namespace

void PolarisTutorialManager::Awake() {
    // Awake on the registered instance itself passes; a different live one makes this object go
    // and leaves _instance untouched.
    if (auto* first = _instance->Get(); first && first != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void PolarisTutorialManager::Talk() {
    if (!polarisAnim) return;
    // Clearing both triggers first keeps an earlier request that is still pending from playing
    // after this one.
    polarisAnim->ResetTrigger("Clap");
    polarisAnim->ResetTrigger("Talk");
    polarisAnim->SetTrigger("Talk");
}

void PolarisTutorialManager::Clap() {
    if (!polarisAnim) return;
    polarisAnim->ResetTrigger("Clap");
    polarisAnim->ResetTrigger("Talk");
    polarisAnim->SetTrigger("Clap");
}

void PolarisTutorialManager::SetActiveState(bool active) {
    if (polarisObject) polarisObject->SetActive(active);
}

void PolarisTutorialManager::HidePolaris() { StartCoroutine(HideAfter(engine::Ref<PolarisTutorialManager>(this))); }

void PolarisAnimationManager::ActivateLanding() {
    if (animator) animator->SetTrigger("Landing");
}

} // namespace Tessary::Scripts::GameGUI

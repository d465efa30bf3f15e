/*
 * Slides a panel in, holds it for a fixed time and slides it out again by switching one animator
 * flag. Start and the advert event lead to ShowSlider, which checks its conditions and starts the
 * Slide coroutine; Slide calls Place first, and the party-power event calls Place alone, so a
 * slider already out can change spots.
 */
#include "sdk/Scripts/Game/SlideAnimation.h"

#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Game/PartyPower.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

namespace VantorSDK::Scripts::Game {

void SlideAnimation::Start() {
    // With more than one scene loaded nothing slides at start, and the slider waits for the advert
    // event.
    if (engine::SceneManager::sceneCount() == 1) ShowSlider();
}

void SlideAnimation::OnEnable() {
    Dashboard::PlayHandler::PostAdWatch += rt::Delegate<>::Member<&SlideAnimation::ShowSlider>(this);
    PartyPower::OnPartyPowerPopupShown += rt::Delegate<>::Member<&SlideAnimation::Place>(this);
}

void SlideAnimation::OnDisable() {
    // Mirrors OnEnable delegate for delegate, so a disabled or destroyed slider is not called by
    // these static events.
    Dashboard::PlayHandler::PostAdWatch -= rt::Delegate<>::Member<&SlideAnimation::ShowSlider>(this);
    PartyPower::OnPartyPowerPopupShown -= rt::Delegate<>::Member<&SlideAnimation::Place>(this);
}

void SlideAnimation::ShowSlider() {
    if (!isOn) return;
    auto* mediator = Integrations::Ad::AdMediator::Instance();
    if (!mediator || !mediator->AdFinished() || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(Slide(engine::Ref<SlideAnimation>(this)));
}

void SlideAnimation::Place() {
    // IsCreated is asked first, so a panel that does not exist counts as not visible.
    const bool partyPowerShown = PartyPower::IsCreated() && PartyPower::Instance()->IsVisible();
    auto* location = partyPowerShown ? partyPowerVisibleLocation.Get() : partyPowerNotVisibleLocation.Get();
    transform()->SetParent(location, false);
    transform()->SetLocalPosition(engine::Vector3::zero());
}

// Static and handed a Ref, because the component can be destroyed during the wait; self is
// therefore tested again after the yield, before the flag is cleared.
engine::Routine SlideAnimation::Slide(engine::Ref<SlideAnimation> self) {
    self->Place();
    if (self->slideAnimator) self->slideAnimator->SetBool(kSlideParameter, true);
    co_yield SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled(kSLIDE_VISIBLE_TIME_SECONDS);
    if (self && self->slideAnimator) self->slideAnimator->SetBool(kSlideParameter, false);
}

} // namespace VantorSDK::Scripts::Game

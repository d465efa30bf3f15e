#pragma once
// The splash scene's controller. It plays the splash animation, and when the animation reports its end
// it lets the player through the first-open terms gate: a player who agreed to the current terms goes
// straight on to "loading", any other player sees the terms popup and goes on after pressing agree.
// The agreement itself is recorded by the terms service, which listens to AgreedToTerms.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::General {
class TermsAgreement;
}

namespace VantorSDK::Scripts::UI {

class SplashHandler : public engine::Component {
public:
    using FirstOpenEvents = rt::Event<>;

    // Set by the scene: the first-open terms popup (with its agree button) and the splash animator,
    // whose clip reports its end through the loading-animation relay.
    engine::Ref<engine::GameObject> TermsPopup;
    engine::Ref<engine::Animator> SplashAnimator;

    // Raised when the player presses agree on the first-open terms popup; starts with an empty handler.
    static FirstOpenEvents& AgreedToTerms();

    // The agree button of the terms popup.
    void OnAgreeButtonPressed();
    // Leaves the splash for "loading" (also the device test-lab scenario's way to the dashboard).
    void ContinueToGame();
    void SplashAnimationDone();
    void CheckForTermsAgreement();
    void TermsAgreed();

    // Switches the engine's logger on only in a device test-lab run; takes the terms service.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine StartRoutine(engine::Ref<SplashHandler> self);

    engine::Ref<General::TermsAgreement> _terms;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::SplashHandler, "VantorSDK.Scripts.UI.SplashHandler")

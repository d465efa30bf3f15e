#pragma once
// The relay through which animation clips announce that a stage of the splash, verification, cash-out
// or stamina animations has been reached: each animation-event method logs its line and raises its own
// static signal. The component sits on the animated object; the clips name the methods.
// Its file sits in General, the lowest tier, since the splash screen listens to it too; its namespace stays
// the verification area's.
#include "engine/Component.h"
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"

namespace VantorSDK::Scripts::Verification {

class LoadingAnimation : public engine::Component {
public:
    using LoadingAnimationEvent = rt::Event<>;

    static inline engine::RunStatic<LoadingAnimationEvent> OnVerifiedAnimationDone{engine::kPrepared,
                                                                                    &General::WithEmptyHandler};
    static inline engine::RunStatic<LoadingAnimationEvent> OnProcessingAnimationBitcoinShown{
        engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<LoadingAnimationEvent> OnProcessingAnimationDone{engine::kPrepared,
                                                                                      &General::WithEmptyHandler};
    static inline engine::RunStatic<LoadingAnimationEvent> OnCashOutCompleteAnimationShown{
        engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<LoadingAnimationEvent> OnStaminaPopupAnimationDone{engine::kPrepared,
                                                                                        &General::WithEmptyHandler};
    static inline engine::RunStatic<LoadingAnimationEvent> OnStaminaAnimationDone{engine::kPrepared,
                                                                                   &General::WithEmptyHandler};
    static inline engine::RunStatic<LoadingAnimationEvent> OnSplashAnimationDone{engine::kPrepared,
                                                                                  &General::WithEmptyHandler};

    // Animation events, named as the clips call them.
    void VerifiedAnimationDone();
    void ProcesingBitcoinAnimationDone();
    void ProcessingAnimationDone();
    void CashOutCompleteAnimationShown();
    void StaminaPopupAnimationDone();
    void StaminaAnimationDone();
    void SplashAnimationDone();

    // Registers the seven methods under their names with the object's animator.
    void Awake() override;
};

} // namespace VantorSDK::Scripts::Verification

RT_TYPE_NAME(VantorSDK::Scripts::Verification::LoadingAnimation, "VantorSDK.Scripts.Verification.LoadingAnimation")

#pragma once
// The padlock over a claim button: closed while the claim is not possible; a press on a closed lock
// jiggles it. Its animation reads the boolean "Unlocked" and the trigger "Jiggle".
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Streak::Scripts::UI {

class LockDisplay : public engine::Component {
public:
    static constexpr const char* kUnlocked = "Unlocked";
    static constexpr const char* kJiggle = "Jiggle";

    // Editor-set.
    bool locked = true;
    rt::Event<> onJiggle, onUnlockStarted, onUnlock;
    engine::Ref<engine::Animator> ownAnimator;

    bool IsLocked() const { return locked; }
    void SetIsLocked(bool value);
    void UpdateLockDisplay();
    // A closed lock fires "Jiggle" and raises onJiggle; an open one only warns.
    void Jiggle();

    // Animation events of the unlock clip.
    void OnUnlockStarted() { onUnlockStarted.Raise(); }
    void OnUnlockLoopMovingUp() { onUnlock.Raise(); }

    // Developer actions.
    void LockTest() { SetIsLocked(true); }
    void UnlockTest() { SetIsLocked(false); }
    void JiggleTest() { Jiggle(); }

    void OnEnable() override { UpdateLockDisplay(); }
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::LockDisplay, "VantorSDK.Streak.Scripts.UI.LockDisplay")

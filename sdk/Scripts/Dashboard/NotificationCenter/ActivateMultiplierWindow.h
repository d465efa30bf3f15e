#pragma once
// The window that shows an activated points multiplier. Its clip (trigger "Activated", fired by
// SetActivationComplete) ends with the dismiss animation, which calls OnDismissAnimationEvent. On the
// dashboard the window's badge then flies into the dashboard's own multiplier badge (0.6 s), which is
// held hidden behind a placeholder meanwhile; anywhere else, or when the player has no multiplier, the
// window simply destroys itself. Main thread only.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/rendering/Material.h"
#include "engine/tweening/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Popups {

class ActivateMultiplierWindow : public engine::Component {
public:
    static constexpr float kBADGE_MOVE_DURATION = 0.6f;
    static constexpr const char* kActivated = "Activated";

    // --- editor fields ---
    engine::Ref<engine::Animator> windowAnimator;
    engine::Ref<engine::Canvas> windowCanvas;
    engine::Ref<engine::TextLabel> multiplierText;
    engine::Ref<engine::GameObject> logInToEarnText;
    engine::Ref<engine::Transform> multiplierBadge;
    engine::Ref<engine::Transform> multiplierBadgeScale;
    engine::Ref<engine::Image> blurImage;

    ActivateMultiplierWindow();

    // With a value the text shows it in the reward configuration's multiplier format followed by "x";
    // the text is visible exactly when a value is given.
    void SetMultiplier(std::optional<float> multiplier);
    void SetActivationComplete();
    void OnDismissAnimationEvent();

    bool ActivatedSuccessfully() const { return _activatedSuccessfully; }
    // The badge flight, once built (paused until the dismiss plays it).
    const std::shared_ptr<engine::Sequence>& AnimationSequence() const { return _animationSequence; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine BadgeRoutine(engine::Ref<ActivateMultiplierWindow> self);
    void BuildFlight(engine::RectTransform* badge);

    std::string _activatedTrigger;
    bool _activatedSuccessfully = false;
    std::shared_ptr<engine::Sequence> _animationSequence;
    engine::Ref<engine::Material> _blurCopy;
    // The dashboard badge the flight holds hidden; given back when the window goes.
    std::shared_ptr<void> _heldBadge;
};

} // namespace VantorSDK::Scripts::Popups

RT_TYPE_NAME(VantorSDK::Scripts::Popups::ActivateMultiplierWindow, "VantorSDK.Scripts.Popups.ActivateMultiplierWindow")

/*
 * Turns animator state callbacks into effects on the scene: raising event channels, switching off
 * the animator's object, or hiding a view. The work happens inside the enter, update and exit
 * callbacks, using the fields set on each behaviour.
 */
#include "sdk/Scripts/Helper/Components/AnimatorBehaviours.h"

#include "engine/GameObject.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Helper::Components {

void AnimatorStateChangedBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    RaiseAll(animator, EventType::OnStarted);
}

void AnimatorStateChangedBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    RaiseAll(animator, EventType::OnFinished);
}

// Matching channels are copied out before the first is raised, so the loop does not walk
// clipEvents while listeners run. Entries without a channel are dropped here.
void AnimatorStateChangedBehaviour::RaiseAll(engine::Animator& animator, EventType type) {
    auto& buffer = *_buffer;
    buffer.clear();
    for (const auto& entry : clipEvents)
        if (entry.eventType == type && entry.channel) buffer.push_back(entry.channel);
    // A listener may change another state (and so reuse the buffer): indices, checked each time.
    for (size_t i = 0; i < buffer.size(); ++i)
        if (auto channel = buffer[i]) channel->Raise(&animator);
}

void DisableObjectAfterAnimationBehaviour::DisableIfPlayedThrough(engine::Animator& animator,
                                                                 const engine::AnimatorStateInfo& state) {
    // A normalized time of 1 is one full pass: 0.1 s into a 0.25 s state gives 0.4, and 0.25 s
    // gives 1.
    if (state.normalizedTime >= 1.0f) animator.gameObject()->SetActive(false);
}

void DisableObjectAfterAnimationBehaviour::OnStateUpdate(engine::Animator& animator,
                                                         const engine::AnimatorStateInfo& state, int) {
    DisableIfPlayedThrough(animator, state);
}

void DisableObjectAfterAnimationBehaviour::OnStateExit(engine::Animator& animator,
                                                       const engine::AnimatorStateInfo& state, int) {
    // Leaving the state before its first pass is complete keeps the object on, even with this flag
    // set.
    if (disableOnStateExit) DisableIfPlayedThrough(animator, state);
}

void HideViewBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    auto* controller = UI::UIController::Instance();
    if (!controller) {
        Logging::ULog::LogError("HideViewBehaviour: no UIController to hide " + rt::EnumToString(viewToHide));
        return;
    }
    // Both settings go in before Hide, so that this hide already uses them. They are stored for
    // the view and not undone afterwards.
    controller->ChangeHideAnimation(viewToHide, hideAnimation);
    controller->DisableObjectWhenHidden(viewToHide, disableObjectWhenHidden);
    if (auto* view = controller->GetUIView(viewToHide)) view->Hide(hideInstantly);
}

} // namespace VantorSDK::Scripts::Helper::Components

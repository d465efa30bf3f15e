#pragma once
// Behaviours that scene builders attach to animator states (Animator::AddStateBehaviour):
// - AnimatorStateChangedBehaviour raises event channels with the animator when the state starts or
//   finishes;
// - DisableObjectAfterAnimationBehaviour switches the animator's object off once the state has played
//   through once;
// - HideViewBehaviour hides a view of the view controller when the state is left.
#include "SharedSDK/Scripts/Framework/T1EventChannel.h"
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/StateMachineBehaviour.h"
#include "sdk/Scripts/UI/UIController.h"

#include <cstdint>
#include <vector>

namespace VantorSDK::Scripts::Helper::Components {

class AnimatorStateChangedBehaviour : public engine::StateMachineBehaviour {
public:
    using Channel = SharedSDK::Scripts::Framework::T1EventChannel<engine::Animator*>;
    enum class EventType : std::int32_t { OnStarted = 0, OnFinished = 1 };
    struct ClipEvent {
        EventType eventType = EventType::OnStarted;
        engine::Ref<Channel> channel;
    };

    // Editor field.
    std::vector<ClipEvent> clipEvents;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    void RaiseAll(engine::Animator& animator, EventType type);
    // One buffer for every behaviour of the run: a state change allocates nothing.
    static inline engine::RunStatic<std::vector<engine::Ref<Channel>>> _buffer;
};

class DisableObjectAfterAnimationBehaviour : public engine::StateMachineBehaviour {
public:
    // Editor field.
    bool disableOnStateExit = true;

    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    static void DisableIfPlayedThrough(engine::Animator& animator, const engine::AnimatorStateInfo& state);
};

class HideViewBehaviour : public engine::StateMachineBehaviour {
public:
    // Editor fields.
    UI::UIController::View viewToHide = UI::UIController::View::Dashboard;
    UI::UIController::HideAnimation hideAnimation = UI::UIController::HideAnimation::ToLeft;
    bool hideInstantly = false;
    bool disableObjectWhenHidden = true;

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

} // namespace VantorSDK::Scripts::Helper::Components

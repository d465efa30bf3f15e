#pragma once
// A behaviour attached to one state of an animator layer: told when the layer enters the state, after
// every advance while it plays, and when the layer leaves it. Scene builders attach them
// (Animator::AddStateBehaviour); the animator owns them.
//
// When each call comes: the enter of a state at the start of the layer's next advance, or at once when
// the advance itself took the transition; the update after the advance has moved the time, fired the
// events and written the curves; the exit when the layer leaves the state (a transition, Play, Rebind),
// before the next state is set. A state whose enter was never delivered gets no exit.
#include "engine/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter([[maybe_unused]] Animator& animator, [[maybe_unused]] const AnimatorStateInfo& state,
                              [[maybe_unused]] int layerIndex) {}
    virtual void OnStateUpdate([[maybe_unused]] Animator& animator, [[maybe_unused]] const AnimatorStateInfo& state,
                               [[maybe_unused]] int layerIndex) {}
    virtual void OnStateExit([[maybe_unused]] Animator& animator, [[maybe_unused]] const AnimatorStateInfo& state,
                             [[maybe_unused]] int layerIndex) {}
};

} // namespace engine

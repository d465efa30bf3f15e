#pragma once
// A moment placed in an animation clip: when a playing state's clip passes its time, the animator calls
// the handlers of that function name that the components of its object registered
// (Component::RegisterAnimationEvent), with the event's one parameter of each kind.
#include <string>
#include <utility>

namespace engine {

class AnimationClip;

struct AnimationEvent {
    AnimationEvent() = default;
    AnimationEvent(float time_, std::string functionName_, float floatParameter_ = 0, int intParameter_ = 0,
                   std::string stringParameter_ = {})
        : time(time_), functionName(std::move(functionName_)), floatParameter(floatParameter_),
          intParameter(intParameter_), stringParameter(std::move(stringParameter_)) {}

    float time = 0; // seconds into the clip
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
    // The clip that fired it; null for an event fired by code (Animator::FireEvent).
    const AnimationClip* clip = nullptr;
};

} // namespace engine

#pragma once
// Animation clips call these methods by name (animation events); each raises its editor-bound event
// with its argument.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Helper::Components {

class AnimationEventTrampoline : public engine::Component {
public:
    rt::Event<> onAnimationEventReceived;
    rt::Event<engine::GameObject*> onAnimationEventReceivedWithObject;
    rt::Event<engine::Animator*> onAnimationEventReceivedWithAnimator;
    rt::Event<std::string> onAnimationEventReceivedWithString;
    rt::Event<bool> onAnimationEventReceivedWithBool;

    void Trigger() { onAnimationEventReceived.Raise(); }
    void TriggerWithObject(engine::GameObject* object) { onAnimationEventReceivedWithObject.Raise(object); }
    void TriggerWithAnimator(engine::Animator* animator) { onAnimationEventReceivedWithAnimator.Raise(animator); }
    void TriggerWithString(std::string text) { onAnimationEventReceivedWithString.Raise(std::move(text)); }
    void TriggerWithBool(bool value) { onAnimationEventReceivedWithBool.Raise(value); }

    // The clips name the methods; an event carries its string, integer (as the bool) or object.
    void Awake() override {
        RegisterAnimationEvent("Trigger", [this] { Trigger(); });
        RegisterAnimationEvent("TriggerWithString",
                               [this](const engine::AnimationEvent& e) { TriggerWithString(e.stringParameter); });
        RegisterAnimationEvent("TriggerWithBool",
                               [this](const engine::AnimationEvent& e) { TriggerWithBool(e.intParameter != 0); });
    }
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::AnimationEventTrampoline,
             "VantorSDK.Scripts.Helper.Components.AnimationEventTrampoline")

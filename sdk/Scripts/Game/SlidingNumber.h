/*
 * Holds the start, present value and target of one slide; AddToNumber sets up the slide and Update
 * carries it out frame by frame.
 */
#pragma once
// An older counter widget: a plain text that slides towards a target number.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Game {

class SlidingNumber : public engine::Component {
public:
    static constexpr const char* kChangingParameter = "Changing";

    // Editor-set.
    engine::Ref<engine::TextLabel> LoyaltyPointsText;
    // Works as a rate: 1.5 covers one and a half gaps per second, so a slide lasts about 0.67
    // seconds.
    float animationTime = 1.5f;
    engine::Ref<engine::Animator> pointsAnimator;

    float desiredNumber = 0;
    float initialNumber = 0;
    float currentNumber = 4120;

    // Counts from the number now shown: at 4120, adding 50 gives a target of 4170.
    void AddToNumber(float value) {
        desiredNumber = currentNumber + value;
        initialNumber = currentNumber;
    }

    void Update() override;
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::SlidingNumber, "VantorSDK.Scripts.Game.SlidingNumber")

/*
 * Each frame moves the shown number one step towards its target and keeps the animator's flag set
 * until the two are equal. The equality test is dependable because MoveTowards lands exactly on
 * the target instead of passing it.
 */
#include "sdk/Scripts/Game/SlidingNumber.h"

#include "engine/Math.h"
#include "engine/Time.h"

#include <cmath>

namespace VantorSDK::Scripts::Game {

void SlidingNumber::Update() {
    if (currentNumber == desiredNumber) {
        if (pointsAnimator) pointsAnimator->SetBool(kChangingParameter, false);
        return;
    }
    if (pointsAnimator) pointsAnimator->SetBool(kChangingParameter, true);
    // The step scales with the whole gap, so large and small changes take equally long.
    const float step = animationTime * engine::Time::deltaTime() * std::fabs(desiredNumber - initialNumber);
    currentNumber = engine::Mathf::MoveTowards(currentNumber, desiredNumber, step);
    // The number format "0": the nearest integer, halves away from zero.
    if (LoyaltyPointsText) LoyaltyPointsText->SetText(std::to_string(static_cast<long long>(std::round(currentNumber))));
}

} // namespace VantorSDK::Scripts::Game

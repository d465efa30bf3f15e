/*
 * Computes easing progress from an elapsed fraction. EaseEvaluate first replaces NaN inputs and
 * clamps t, then picks the formula; bounce and elastic curves go through two helpers, and their
 * out and in-out forms are derived by mirroring and halving. It keeps no state, so equal inputs
 * give equal results. Back and elastic curves may leave the range 0..1 on the way.
 */
#include "engine/tweening/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness with low points at 0, 0.75, 0.9375 and 0.984375. The constants
// fit together so that neighbouring pieces meet at 1; changing one alone makes the curve jump. For
// t = 0.5 the second piece gives 7.5625 * (0.5 - 0.5455)^2 + 0.75 = 0.765625.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float amplitude, float period) {
    // The formula still gives a small remainder at t = 0, so both ends are returned exactly.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    if (period <= 0) period = 0.3f;
    float s;
    if (amplitude < 1) {
        amplitude = 1;
        // s shifts the sine so that the curve arrives at 1 when t is 1. For amplitude 1 that is a
        // quarter period; below 1 asin would have no result, hence the raise to 1.
        s = period / 4;
    } else {
        s = period / (2 * kPi) * std::asin(1 / amplitude);
    }
    t -= 1;
    // With amplitude 1 and period 0.3, t = 0.5 gives -(2^-5 * 0.5) = -0.015625, a swing below the
    // start.
    return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
}
} // namespace

float EaseEvaluate(Ease ease, float t, float overshoot, float period) {
    // NaN must go before the clamp, whose comparisons are all false for it and would let it
    // through.
    if (std::isnan(t)) t = 0;
    bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    // The same parameter is the amplitude for elastic curves and the overshoot for back curves, so
    // its default depends on the ease.
    if (std::isnan(overshoot)) overshoot = elastic ? 1.0f : 1.70158f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The in-out power curves scale the in-curve into the first half and its mirror image into the
    // second, meeting at 0.5. At t = 0.75 this gives 1 - 0.5^2 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo: return t == 0 ? 0.0f : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    // The clamp above keeps the square roots of the circular curves from going negative.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InElastic: return InElastic(t, overshoot, period);
    case Ease::OutElastic: return 1 - InElastic(1 - t, overshoot, period);
    case Ease::InOutElastic: {
        // The longer default has to be chosen here; InElastic would replace a period of 0 by 0.3.
        float p = period <= 0 ? 0.45f : period;
        return t < 0.5f ? InElastic(2 * t, overshoot, p) / 2 : 1 - InElastic(2 - 2 * t, overshoot, p) / 2;
    }
    // With the default overshoot, t = 0.5 gives about -0.088: the value first backs away from its
    // target.
    case Ease::InBack: return (overshoot + 1) * t * t * t - overshoot * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
    case Ease::InOutBack: {
        float s = overshoot * 1.525f;
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s + 1) * 2 * t - s)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((s + 1) * (t * 2 - 2) + s) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

} // namespace engine

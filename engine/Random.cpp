/*
 * Draws pseudo-random numbers from one shared xorshift state of four words. Floats, ranges and
 * points are all built on NextUInt, so the same seed and the same order of calls repeat the same
 * results, and one extra draw shifts those after it.
 */
#include "engine/Random.h"

#include "engine/RunStatic.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Random::State Seeded(int seed) {
    // Spread the seed over the four words with a multiplicative step, as xorshift needs a non-zero state.
    Random::State state;
    std::uint32_t x = static_cast<std::uint32_t>(seed);
    state.s0 = x;
    // The added 1 keeps seed 0 from giving an all-zero state, in which xorshift would stay: s0 is
    // 0 but s1 is 1.
    state.s1 = x = 1812433253u * (x ^ (x >> 30)) + 1;
    state.s2 = x = 1812433253u * (x ^ (x >> 30)) + 1;
    state.s3 = 1812433253u * (x ^ (x >> 30)) + 1;
    return state;
}

// Every run starts from seed 0.
RunStatic<Random::State> g_state{Seeded(0)};
} // namespace

void Random::InitState(int seed) { g_state = Seeded(seed); }

Random::State Random::state() { return g_state; }
void Random::SetState(State state) { g_state = state; }

std::uint32_t Random::NextUInt() {
    // Taken before the words move down, since s0 is overwritten next.
    std::uint32_t t = g_state->s0 ^ (g_state->s0 << 11);
    g_state->s0 = g_state->s1;
    g_state->s1 = g_state->s2;
    g_state->s2 = g_state->s3;
    g_state->s3 = g_state->s3 ^ (g_state->s3 >> 19) ^ (t ^ (t >> 8));
    return g_state->s3;
}

// Keeps 23 bits, which a float holds exactly; both 0 and 1 can come out.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

// The max bound is excluded: (0, 3) gives 0, 1 or 2, and the reversed (3, 0) gives 3, 2 or 1.
// Equal bounds return without a draw.
int Random::Range(int min, int max) {
    if (min == max) return min;
    // The difference is taken in 64 bits because it can exceed int; the widest, 4294967295, still
    // fits the unsigned span.
    auto span = static_cast<std::uint32_t>(max > min ? static_cast<std::int64_t>(max) - min
                                                     : static_cast<std::int64_t>(min) - max);
    std::uint32_t r = NextUInt() % span;
    return max > min ? static_cast<int>(min + static_cast<std::int64_t>(r))
                     : static_cast<int>(min - static_cast<std::int64_t>(r));
}

Vector2 Random::insideUnitCircle() {
    // Uniform over the disc: the square root keeps the density even.
    float angle = value() * 2.0f * Mathf::PI;
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 2.0f * Mathf::PI;
    // Rounding could push the difference just below zero, and its root would be NaN.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, so the cube root evens the density: 0.125 becomes 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

} // namespace engine

/*
 * Computes repeatable two-dimensional gradient noise. A point is split into a lattice cell and an
 * offset within it, the permutation table picks a gradient for each of the four corners, and the
 * faded offsets blend the corner values into one result from 0 to 1.
 */
#include "engine/Math.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
// A fixed shuffle of 0..255 (made once from a small linear congruential generator), doubled so that
// lookups need no wrap.
const std::array<std::uint8_t, 512>& Permutation() {
    // Built on the first call and shared by all later ones; the fixed seed makes every run produce
    // the same noise.
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
        std::uint32_t state = 0x2545F491u;
        // Swaps each position with one at or below it, so the table keeps every value from 0 to
        // 255 exactly once.
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // The shift drops the lowest bits, which repeat with short periods in such a
            // generator.
            int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
            std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]);
        }
        std::array<std::uint8_t, 512> doubled{};
        for (size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The dot product of the offset with one of eight gradient directions.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}
} // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    float fx = std::floor(x), fy = std::floor(y);
    // The mask wraps cells every 256 units, negative ones included: x = -0.25 has floor -1, giving
    // cell 255 and offset 0.75.
    int xi = static_cast<int>(static_cast<long long>(fx) & 255), yi = static_cast<int>(static_cast<long long>(fy) & 255);
    float dx = x - fx, dy = y - fy;
    float u = Fade(dx), v = Fade(dy);
    auto at = [&](int i) { return static_cast<int>(p[static_cast<size_t>(i)]); };
    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
    int aa = at(at(xi) + yi), ab = at(at(xi) + yi + 1), ba = at(at(xi + 1) + yi), bb = at(at(xi + 1) + yi + 1);
    float x1 = LerpUnclamped(Gradient(aa, dx, dy), Gradient(ba, dx - 1, dy), u);
    float x2 = LerpUnclamped(Gradient(ab, dx, dy - 1), Gradient(bb, dx - 1, dy - 1), u);
    float n = LerpUnclamped(x1, x2, v); // within about [-1, 1]
    // Shifts the range to 0..1. At whole coordinates the offsets and weights are 0, so n is 0 and
    // the result is 0.5.
    return Clamp01((n + 1.0f) * 0.5f);
}

} // namespace engine

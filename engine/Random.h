#pragma once
// The engine's seeded random numbers: one xorshift128 generator for the run, shared by every caller.
// Each engine boot seeds it with 0 so that runs (and tests) repeat; code that wants another sequence
// calls InitState. Main thread only, like the rest of the engine.
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class Random {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    static void InitState(int seed);
    static State state();
    static void SetState(State state);

    // A float in [0, 1], both ends included.
    static float value();
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // An int in [min, max): max excluded. When max equals min the answer is min; when max is below min
    // it lies in (max, min].
    static int Range(int min, int max);
    // A point inside (or on) the unit circle / sphere; a point on the unit sphere.
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    // The next raw 32-bit value.
    static std::uint32_t NextUInt();
};

} // namespace engine

#pragma once
#include "engine/Math.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Extensions {

class VectorExtensions {
public:
    VectorExtensions() = delete;

    // Component by component (x, y, z), with the engine's scalar approximate test.
    static bool Approximately(engine::Vector3 a, engine::Vector3 b);
    static bool Approximately(engine::Vector2 a, engine::Vector2 b);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::VectorExtensions, "SharedSDK.Scripts.Extensions.VectorExtensions")

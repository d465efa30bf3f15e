#pragma once
// One sweep of a shine, shared by ButtonShine and Shine: after the delay the shine's local x moves
// linearly to offset in the given seconds, then jumps to minus offset and done runs.
#include "engine/tweening/TweenId.h"

#include <functional>

namespace engine {
class Transform;
}

namespace VantorSDK::Scripts::Effects {

void ShineSweep(engine::Transform* shine, float offset, float seconds, float delay, engine::TweenId id,
                bool unscaled, std::function<void()> done);

} // namespace VantorSDK::Scripts::Effects

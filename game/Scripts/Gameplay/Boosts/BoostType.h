#pragma once
// The kinds of boosters. Each type's count is stored in the preference store under the type's name.
#include "runtime/Enum.h"

#include <cstdint>

namespace Tessary::Scripts {

enum class BoostType : std::int32_t { Rocket = 0, Bomb = 1, Pinwheel = 2, Hammer = 3, Torpedo = 4, Pot = 5, Random = 6, None = 7 };

} // namespace Tessary::Scripts

RT_ENUM_NAMES(Tessary::Scripts::BoostType, {Tessary::Scripts::BoostType::Rocket, "Rocket"},
              {Tessary::Scripts::BoostType::Bomb, "Bomb"}, {Tessary::Scripts::BoostType::Pinwheel, "Pinwheel"},
              {Tessary::Scripts::BoostType::Hammer, "Hammer"}, {Tessary::Scripts::BoostType::Torpedo, "Torpedo"},
              {Tessary::Scripts::BoostType::Pot, "Pot"}, {Tessary::Scripts::BoostType::Random, "Random"},
              {Tessary::Scripts::BoostType::None, "None"})

#pragma once
// The puzzle game's start-up: the rewards SDK's, which the game builds on; the game adds no hooks.
#include "engine/Startup.h"

namespace Tessary {

void Register(engine::Startup& startup);

} // namespace Tessary

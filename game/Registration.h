#pragma once
// The puzzle game's start-up: the rewards SDK's, which the game builds on; the game adds no hooks.
#include "engine/Startup.h"

namespace Tessary {

void Register(engine::Startup& startup);

// The game's templates (game/Templates: the board's items, obstacles, effects, boosters, popups and target
// widgets) for the running engine; templates belong to one engine. A template already registered (a test's
// variant of it) is kept.
void RegisterTemplates();

} // namespace Tessary

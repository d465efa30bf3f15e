#pragma once
// The program's start-up: the game's, and through it the rewards SDK's and the shared foundation's.
#include "engine/Startup.h"

namespace app {

void Register(engine::Startup& startup);

} // namespace app

/*
 * Passes the engine's start-up on to the game's own registration.
 */
#include "app/Registration.h"

#include "game/Registration.h"

namespace app {

void Register(engine::Startup& startup) { startup.Register(&Tessary::Register); }

} // namespace app

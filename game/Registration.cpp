#include "game/Registration.h"

#include "sdk/Registration.h"

namespace Tessary {

void Register(engine::Startup& startup) { startup.Register(&VantorSDK::Register); }

} // namespace Tessary

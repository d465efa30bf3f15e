#pragma once
// The shared foundation's start-up.
#include "engine/Startup.h"

namespace SharedSDK {

// Before the first scene: the SDK clock's host. After the first scene: the main thread recorded, then the
// main-thread poller, which from then on is the one drain of the main-thread queue.
void Register(engine::Startup& startup);

} // namespace SharedSDK

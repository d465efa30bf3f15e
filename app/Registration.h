#pragma once
// The program's start-up: the game's, and through it the rewards SDK's and the shared foundation's.
#include "engine/Startup.h"

#include <memory>

namespace platform::backend {
class DevelopmentBackend;
}

namespace app {

void Register(engine::Startup& startup);

// What the platform holds before the program's engine boots: the backend SDK's default app on this
// backend, the build's addressable catalogue, the device the advert SDK reports and the program's
// templates. Once per engine, after it is made.
void InstallPlatform(std::shared_ptr<platform::backend::DevelopmentBackend> backend, bool physicalDevice);

} // namespace app

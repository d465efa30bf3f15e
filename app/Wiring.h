#pragma once
// The program's wiring before its engine boots, written once for the program and its tests: what the
// platform provides before the system starts (the backend SDK's default app over its transport, the
// build's addressable catalogue, the device the advert SDK reports), every layer's templates, and the
// scenes of the program's flow with the development session placed in the splash.
#include "app/DevelopmentSettings.h"
#include "platform/ads/LocalAdMediation.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine {
class Engine;
}
namespace platform::backend {
class IBackendTransport;
}

namespace app {

struct Wiring {
    // The transport of the backend SDK's default app (the development backend in the program).
    std::shared_ptr<platform::backend::IBackendTransport> backend;
    // Whether the advert SDK reports a physical device.
    bool physicalDevice = true;
    // Places the development session in the splash scene; empty places none.
    std::function<void()> placeSession;
    // How the local advert SDK's adverts go: filled, never filled, or left by the player.
    platform::ads::LocalAdMediation::Mode adverts = platform::ads::LocalAdMediation::Mode::Fill;
    // The test-lab scenarios' account and the app their level-rollover scenario skips.
    DevelopmentSettings::TestLabSettings testLab{};
    // Where the backend SDK keeps the signed-in account between runs; empty: each run starts signed out.
    std::filesystem::path signInFile{};
};

// Wires engine, which must be the current engine and not yet booted (templates and scenes belong to one
// engine); an engine booted after another is wired again.
void Wire(engine::Engine& engine, const Wiring& wiring);

} // namespace app

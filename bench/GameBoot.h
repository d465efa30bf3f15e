#pragma once
// The game scene booted on the fixed-step clock with the program's registration and the console's device
// output off: where the benchmarks of the game's frame work start.
#include "app/GameScene.h"
#include "app/Registration.h"
#include "engine/Console.h"
#include "engine/Engine.h"

#include <memory>

namespace bench {

inline std::unique_ptr<engine::Engine> BootGameScene() {
    engine::Console::SetStderrEnabled(false);
    engine::EngineOptions options;
    options.clock = engine::ClockMode::FixedStep;
    options.registration = &app::Register;
    auto engine = std::make_unique<engine::Engine>(options);
    app::GameScene::Register();
    engine->Boot(app::GameScene::kSceneName);
    return engine;
}

} // namespace bench

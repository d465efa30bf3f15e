#pragma once
// An engine of the fuzz process, booted once on an empty scene with its resources and data folders in
// the scratch folder, and its console kept off stderr: what the targets that read assets or use run
// statics need.
#include "FuzzSupport.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"

#include <memory>

namespace fuzz {

inline engine::Engine& BootedEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Console::SetStderrEnabled(false);
        engine::EngineOptions options;
        options.resourcesRoot = ScratchFolder() / "Resources";
        options.persistentDataPath = ScratchFolder() / "data";
        auto made = std::make_unique<engine::Engine>(options);
        engine::SceneManager::RegisterScene("fuzz", [](engine::Scene) {});
        made->Boot("fuzz");
        return made;
    }();
    return *engine;
}

} // namespace fuzz

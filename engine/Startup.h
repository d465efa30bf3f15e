#pragma once
// The start-up of a program, listed explicitly. Each library has one registration function, in its root
// folder, that adds its start-up hooks per phase in the order the system starts them and registers the
// libraries it builds on; the program and the test fixtures hand the same function to the engine
// (EngineOptions::registration), which calls it when it is made and runs the hooks of each phase at Boot:
//
//   void VantorSDK::Register(engine::Startup& startup) {
//       startup.Add(engine::StartupPhase::AfterSceneLoad, "PrivacyManager.Initialize", &PrivacyManager::Initialize);
//       startup.Register(&SharedSDK::Register);
//   }
//
// Phases: SubsystemRegistration (the earliest: wiring of the run), BeforeSceneLoad (before the first
// scene is built), AfterSceneLoad (once the first scene has woken, before its first Start). Within a
// phase, hooks run in the order they were added.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class StartupPhase { SubsystemRegistration = 0, BeforeSceneLoad = 1, AfterSceneLoad = 2 };

class Startup {
public:
    using Registration = void (*)(Startup&);
    struct Hook {
        StartupPhase phase;
        std::string name;
        std::function<void()> run;
    };

    // Calls a library's registration function, once per list: a library that several others build on
    // adds its hooks where the first of them registers it.
    void Register(Registration registration);
    void Add(StartupPhase phase, std::string name, std::function<void()> run);
    // Leaves a hook out of this list (a test that runs that step itself); false when there is none.
    bool Remove(const std::string& name);

    // The hooks of a phase, in order.
    std::vector<Hook> HooksOf(StartupPhase phase) const;
    std::vector<std::string> NamesOf(StartupPhase phase) const;

private:
    std::vector<Registration> _registered;
    std::vector<Hook> _hooks;
};

} // namespace engine

#pragma once
// Start-up hooks: functions that run at fixed points of every engine boot, in registration order within
// a phase. The earliest phase exists to reset statics, so that many engines can boot one after another
// in one process (tests); before-scene-load hooks run before the first scene is built; after-scene-load
// hooks run once the first scene has woken, before its first Start.
//
// Register from a static initialiser with ENGINE_STARTUP_HOOK in a .cpp file that the program links
// (an object file of a static library that nothing else references is dropped by the linker).
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class StartupPhase { SubsystemRegistration = 0, BeforeSceneLoad = 1, AfterSceneLoad = 2 };

class StartupHooks {
public:
    struct Hook {
        StartupPhase phase;
        std::string name;
        std::function<void()> run;
    };
    // Returns true so that it can initialise a static.
    static bool Register(StartupPhase phase, std::string name, std::function<void()> run);
    static std::vector<Hook> HooksOf(StartupPhase phase);
};

} // namespace engine

#define ENGINE_DETAIL_CAT2(a, b) a##b
#define ENGINE_DETAIL_CAT(a, b) ENGINE_DETAIL_CAT2(a, b)
// ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "Poller reset", [] { ... });
#define ENGINE_STARTUP_HOOK(phase, name, ...)                                                                 \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(engineStartupHook_, __COUNTER__) =                   \
        ::engine::StartupHooks::Register(phase, name, __VA_ARGS__)

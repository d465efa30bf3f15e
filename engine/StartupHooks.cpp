/*
 * Holds one process-wide hook list behind a mutex, to which Register appends and from which
 * HooksOf copies the hooks of one phase.
 */
#include "engine/StartupHooks.h"

#include <mutex>

namespace engine {

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<StartupHooks::Hook> hooks;
};
Registry& TheRegistry() {
    static auto* registry = new Registry; // filled by static initialisers of any order
    return *registry;
}
} // namespace

bool StartupHooks::Register(StartupPhase phase, std::string name, std::function<void()> run) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.hooks.push_back({phase, std::move(name), std::move(run)});
    return true;
}

std::vector<StartupHooks::Hook> StartupHooks::HooksOf(StartupPhase phase) {
    auto& registry = TheRegistry();
    // Held only while copying: a hook run later from the returned copy can call Register without
    // deadlocking on this mutex.
    std::lock_guard lock(registry.mutex);
    std::vector<Hook> result;
    for (auto& hook : registry.hooks)
        if (hook.phase == phase) result.push_back(hook);
    return result;
}

} // namespace engine

/*
 * Keeps the start-up hooks in one flat list, in the order they were added, and picks out those of
 * a phase on request. The list fills by nested calls: Register hands this object to a library's
 * function, which calls Add and may call Register again for the libraries beneath it.
 */
#include "engine/Startup.h"

#include "runtime/Exceptions.h"

#include <algorithm>

namespace engine {

void Startup::Register(Registration registration) {
    if (!registration) throw rt::ArgumentNullException("registration");
    if (std::find(_registered.begin(), _registered.end(), registration) != _registered.end()) return;
    // Recorded before the call, so that two libraries that register each other come to an end
    // instead of recursing without limit.
    _registered.push_back(registration);
    registration(*this);
}

void Startup::Add(StartupPhase phase, std::string name, std::function<void()> run) {
    if (!run) throw rt::ArgumentNullException("run");
    _hooks.push_back({phase, std::move(name), std::move(run)});
}

bool Startup::Remove(const std::string& name) {
    return std::erase_if(_hooks, [&name](const Hook& hook) { return hook.name == name; }) != 0;
}

std::vector<Startup::Hook> Startup::HooksOf(StartupPhase phase) const {
    std::vector<Hook> hooks;
    for (const auto& hook : _hooks)
        if (hook.phase == phase) hooks.push_back(hook);
    return hooks;
}

std::vector<std::string> Startup::NamesOf(StartupPhase phase) const {
    std::vector<std::string> names;
    for (const auto& hook : _hooks)
        if (hook.phase == phase) names.push_back(hook.name);
    return names;
}

} // namespace engine

/*
 * Keeps the collector mode, the counters and the culture name in one state record, with the two
 * notifications beside it. Nothing here frees memory: a call changes the record, raises an event,
 * or does both. Application's lowMemory accessor is defined here too, because it hands out the
 * same event that SimulateLowMemory raises.
 */
#include "engine/Memory.h"

#include "engine/Application.h"
#include "engine/RunStatic.h"

#include <string>

namespace engine {

namespace {
struct MemoryState {
    GarbageCollector::Mode mode = GarbageCollector::Mode::Enabled;
    int collections = 0;
    int unloads = 0;
    std::string culture;
};
RunStatic<MemoryState> g_memory;
RunStatic<rt::Event<GarbageCollector::Mode>> g_modeChanged;
RunStatic<rt::Event<>> g_lowMemory;
} // namespace

GarbageCollector::Mode GarbageCollector::GCMode() { return g_memory->mode; }

void GarbageCollector::SetGCMode(Mode mode) {
    // Setting the current mode again ends here, so listeners hear only of real changes.
    if (mode == g_memory->mode) return;
    // Stored before the event is raised, so a handler that reads GCMode sees the new mode.
    g_memory->mode = mode;
    g_modeChanged->Raise(mode);
}

rt::Event<GarbageCollector::Mode>& GarbageCollector::GCModeChanged() { return g_modeChanged; }

void GarbageCollector::Collect() { ++g_memory->collections; }
int GarbageCollector::CollectCount() { return g_memory->collections; }

const char* ToString(GarbageCollector::Mode mode) {
    switch (mode) {
    case GarbageCollector::Mode::Disabled: return "Disabled";
    case GarbageCollector::Mode::Enabled: return "Enabled";
    case GarbageCollector::Mode::Manual: return "Manual";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "Enabled";
}

std::shared_ptr<AsyncOperation> Memory::UnloadUnusedAssets() {
    ++g_memory->unloads;
    auto operation = std::make_shared<AsyncOperation>();
    // Completed before it is returned, so the caller never receives a pending operation from here.
    operation->Complete();
    return operation;
}

int Memory::UnloadUnusedAssetsCount() { return g_memory->unloads; }

void Memory::SimulateLowMemory() { g_lowMemory->Raise(); }

rt::Event<>& Application::lowMemory() { return g_lowMemory; }

void Culture::SetCurrentThreadCulture(const std::string& name) { g_memory->culture = name; }
const std::string& Culture::CurrentThreadCultureName() { return g_memory->culture; }

} // namespace engine

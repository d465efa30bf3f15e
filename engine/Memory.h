#pragma once
// The managed-memory side of the engine, as the system uses it: the collector's mode with its change
// notification, full collections and the unloading of unused assets. This headless engine has no
// collector and keeps no unused assets, so collections and unloads do nothing beyond being counted;
// the mode is kept and reported as code sets it.
#include "engine/AsyncOperation.h"
#include "runtime/Event.h"

#include <memory>

namespace engine {

class GarbageCollector {
public:
    enum class Mode { Disabled = 0, Enabled = 1, Manual = 2 };

    static Mode GCMode();
    // Raises GCModeChanged when the mode really changes.
    static void SetGCMode(Mode mode);
    static rt::Event<Mode>& GCModeChanged();

    // A full collection: counted, nothing else.
    static void Collect();
    static int CollectCount();
};

const char* ToString(GarbageCollector::Mode mode);

class Memory {
public:
    // Unloads the assets nothing uses: a completed operation (counted).
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static int UnloadUnusedAssetsCount();

    // The device reports low memory: raises Application's lowMemory notification (tests call it).
    static void SimulateLowMemory();
};

// Setting the thread's culture has no effect here: every text the system formats or parses is culture
// invariant already. The last name set is kept for tests.
class Culture {
public:
    static void SetCurrentThreadCulture(const std::string& name);
    static const std::string& CurrentThreadCultureName();
};

} // namespace engine

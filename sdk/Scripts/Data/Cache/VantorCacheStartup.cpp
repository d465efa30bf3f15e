// The media cache's start-up hook, after the first scene has loaded. In the start-up order it follows
// the avatar list and comes before the main-thread poller. It sits in a file of its own that nothing
// references, so it runs where the system's libraries are linked whole (the program and its end-to-end
// tests); the cache's own tests start the cache themselves.
#include "engine/StartupHooks.h"
#include "sdk/Scripts/Data/Cache/VantorCache.h"

namespace VantorSDK::Scripts::Data::Cache {
namespace {
ENGINE_STARTUP_HOOK(engine::StartupPhase::AfterSceneLoad, "VantorCache.Initialize", [] { VantorCache::Initialize(); });
} // namespace
} // namespace VantorSDK::Scripts::Data::Cache

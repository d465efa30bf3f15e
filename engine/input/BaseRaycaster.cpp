#include "engine/input/BaseRaycaster.h"

#include "engine/EnabledList.h"
#include "engine/StartupHooks.h"

#include <algorithm>

namespace engine {

namespace {
EnabledList<BaseRaycaster> g_raycasters;
ENGINE_STARTUP_HOOK(StartupPhase::SubsystemRegistration, "Raycaster list reset", [] { g_raycasters.Clear(); });
} // namespace

void BaseRaycaster::OnEnable() { g_raycasters.Add(this); }
void BaseRaycaster::OnDisable() { g_raycasters.Remove(this); }
std::vector<BaseRaycaster*> BaseRaycaster::ActiveRaycasters() { return g_raycasters.Active(); }

} // namespace engine

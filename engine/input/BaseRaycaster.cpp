/*
 * Keeps the run's list of enabled raycasters, which each one joins on enable and leaves on
 * disable; callers get the list by value.
 */
#include "engine/input/BaseRaycaster.h"

#include "engine/EnabledList.h"
#include "engine/RunStatic.h"

#include <algorithm>

namespace engine {

namespace {
RunStatic<EnabledList<BaseRaycaster>> g_raycasters;
} // namespace

void BaseRaycaster::OnEnable() { g_raycasters->Add(this); }
void BaseRaycaster::OnDisable() { g_raycasters->Remove(this); }
std::vector<BaseRaycaster*> BaseRaycaster::ActiveRaycasters() { return g_raycasters->Active(); }

} // namespace engine

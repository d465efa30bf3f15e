/*
 * Three entry points lead to one private Spawn: enabling, destruction and the public request. Each
 * compares triggerType first, so for a given setting just one of them spawns. Awake only reports a
 * missing template.
 */
#include "SharedSDK/Scripts/Helper/SpawnTrigger.h"

#include "engine/Console.h"
#include "engine/Transform.h"

namespace SharedSDK::Scripts::Helper {

void SpawnTrigger::Awake() {
    if (!thingToSpawn) engine::Console::LogError("No thing to spawn", this);
}

void SpawnTrigger::OnEnable() {
    if (triggerType == TriggerType::SpawnOnEnable) Spawn();
}

void SpawnTrigger::OnDestroy() {
    if (triggerType == TriggerType::SpawnOnDestroy) Spawn();
}

void SpawnTrigger::Trigger() {
    if (triggerType != TriggerType::SpawnOnTrigger) {
        engine::Console::LogError("Trigger called, but trigger type is not SpawnOnTrigger", this);
        return;
    }
    Spawn();
}

void SpawnTrigger::Spawn() {
    // Without a template there is nothing to spawn (the wake already said so), and nothing is spent.
    if (!thingToSpawn) return;
    // The flag is recorded for reusable triggers too, so switching singleUse on after a spawn
    // blocks further ones.
    if (singleUse && _spawned) return;
    // Set before the copy is made, so a call back into this trigger during the instantiation finds
    // a single use already spent.
    _spawned = true;
    engine::Object::Instantiate(thingToSpawn, ChosenParent());
}

engine::Transform* SpawnTrigger::ChosenParent() const {
    switch (parentType) {
    case ParentType::ParentToThis: return transform();
    // Null for an owner without a parent, which then acts like NoParent.
    case ParentType::ParentToOurParent: return transform()->parent();
    case ParentType::ParentToRoot: return transform()->root();
    case ParentType::NoParent: break;
    }
    return nullptr;
}

} // namespace SharedSDK::Scripts::Helper

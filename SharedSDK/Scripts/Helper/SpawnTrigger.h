#pragma once
// A scene component that spawns a template when it is enabled, when it is destroyed, or on request.
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

#include <cstdint>

namespace SharedSDK::Scripts::Helper {

class SpawnTrigger : public engine::Component {
public:
    enum class TriggerType : int32_t { SpawnOnEnable = 0, SpawnOnDestroy = 1, SpawnOnTrigger = 2 };
    // Where the spawned object goes.
    enum class ParentType : int32_t { NoParent = 0, ParentToThis = 1, ParentToOurParent = 2, ParentToRoot = 3 };

    TriggerType triggerType = TriggerType::SpawnOnEnable;
    // Spawns at most once.
    bool singleUse = false;
    ParentType parentType = ParentType::NoParent;
    engine::Prefab thingToSpawn;

    // Spawns when the trigger type is SpawnOnTrigger; otherwise logs an error.
    void Trigger();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Spawn();
    engine::Transform* ChosenParent() const;

    bool _spawned = false;
};

} // namespace SharedSDK::Scripts::Helper

RT_ENUM_NAMES(SharedSDK::Scripts::Helper::SpawnTrigger::TriggerType,
              {SharedSDK::Scripts::Helper::SpawnTrigger::TriggerType::SpawnOnEnable, "SpawnOnEnable"},
              {SharedSDK::Scripts::Helper::SpawnTrigger::TriggerType::SpawnOnDestroy, "SpawnOnDestroy"},
              {SharedSDK::Scripts::Helper::SpawnTrigger::TriggerType::SpawnOnTrigger, "SpawnOnTrigger"})
RT_ENUM_NAMES(SharedSDK::Scripts::Helper::SpawnTrigger::ParentType,
              {SharedSDK::Scripts::Helper::SpawnTrigger::ParentType::NoParent, "NoParent"},
              {SharedSDK::Scripts::Helper::SpawnTrigger::ParentType::ParentToThis, "ParentToThis"},
              {SharedSDK::Scripts::Helper::SpawnTrigger::ParentType::ParentToOurParent, "ParentToOurParent"},
              {SharedSDK::Scripts::Helper::SpawnTrigger::ParentType::ParentToRoot, "ParentToRoot"})
RT_TYPE_NAME(SharedSDK::Scripts::Helper::SpawnTrigger, "SharedSDK.Scripts.Helper.SpawnTrigger")

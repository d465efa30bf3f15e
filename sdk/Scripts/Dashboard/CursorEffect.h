#pragma once
// Touch and drag particles on the dashboard: a touch effect where the primary pointer goes down, and
// while it is held a drag effect every secondsBetweenSpawns, unless the pointer has not moved far enough
// from the last spawn on both axes.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/rendering/Camera.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Dashboard {

class CursorEffect : public engine::Component {
public:
    // Editor-set.
    engine::Prefab touchParticle;
    engine::Prefab dragParticle;
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Camera> cameraB;
    float secondsBetweenSpawns = 0.05f;
    float minDistanceBetweenSpawns = 50; // in the parent's local units

    float lastSpawnTime = 0; // a countdown
    engine::Vector3 lastSpawnArea;

    void Update() override;

private:
    void Spawn(const engine::Prefab& effect, bool isDrag);
};

} // namespace VantorSDK::Scripts::Dashboard

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::CursorEffect, "VantorSDK.Scripts.Dashboard.CursorEffect")

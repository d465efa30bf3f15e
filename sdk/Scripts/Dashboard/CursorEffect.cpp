/*
 * Update decides when to spawn; Spawn decides where, and whether a drag effect stays. Both kinds
 * of spawn record lastSpawnArea, so the first drag is measured from the touch.
 */
#include "sdk/Scripts/Dashboard/CursorEffect.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"

#include <cmath>

namespace VantorSDK::Scripts::Dashboard {

void CursorEffect::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        Spawn(touchParticle, false);
        // Restarting the countdown here keeps a drag effect from joining the touch in the same
        // frame.
        lastSpawnTime = secondsBetweenSpawns;
    }
    if (!engine::Input::GetMouseButton(0)) return;
    if (lastSpawnTime <= 0) {
        Spawn(dragParticle, true);
        lastSpawnTime = secondsBetweenSpawns;
    } else {
        lastSpawnTime -= engine::Time::deltaTime();
    }
}

void CursorEffect::Spawn(const engine::Prefab& effect, bool isDrag) {
    if (!cameraB) return;
    const engine::Vector3 world = cameraB->ScreenToWorldPoint(engine::Input::mousePosition());
    auto* spawned = engine::Object::Instantiate(effect);
    if (!spawned) return;
    spawned->transform()->SetPosition(world);
    spawned->transform()->SetParent(parent.Get(), true);
    spawned->transform()->SetLocalScale(engine::Vector3::one());
    auto local = spawned->transform()->localPosition();
    local.z = 0;
    spawned->transform()->SetLocalPosition(local);
    // The effect is placed first because the distance is compared in the parent's local units. It
    // goes only when close on both axes: with a minimum of 50, offsets of 40 and 10 are dropped,
    // 60 and 0 kept.
    if (isDrag && std::fabs(local.x - lastSpawnArea.x) < minDistanceBetweenSpawns &&
        std::fabs(local.y - lastSpawnArea.y) < minDistanceBetweenSpawns) {
        engine::Object::DestroyImmediate(spawned);
        return;
    }
    lastSpawnArea = local;
    if (auto* particles = spawned->GetComponent<engine::ParticleSystem>()) particles->Play();
}

} // namespace VantorSDK::Scripts::Dashboard

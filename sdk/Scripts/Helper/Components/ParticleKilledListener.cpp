/*
 * Counts a collision's particles per collider and raises one event for each. The engine's message
 * picks the particle system and the object hit, the collision events fill a shared buffer, and a
 * map tallies them by collider id.
 */
#include "sdk/Scripts/Helper/Components/ParticleKilledListener.h"

#include "engine/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Helper::Components {

void ParticleKilledListener::Awake() {
    _particleSystem = GetComponent<engine::ParticleSystem>();
    _isParticleSystem = static_cast<bool>(_particleSystem);
}

void ParticleKilledListener::OnParticleCollision(engine::GameObject* other) {
    engine::ParticleSystem* system = _isParticleSystem ? _particleSystem.Get() : nullptr;
    const engine::GameObject* hit = other;
    // Here the other object emitted the particles, so this object becomes the one whose hits are
    // asked for.
    if (!system && other) {
        system = other->GetComponent<engine::ParticleSystem>();
        hit = gameObject();
    }
    if (!system) {
        Logging::ULog::LogError("Expected this script or other to have a particle system, but neither did");
        return;
    }
    auto& events = *_collisionEvents;
    auto& counts = *_countsPerCollider;
    system->GetCollisionEvents(hit, events);
    counts.clear();
    for (const auto& event : events)
        if (event.colliderComponent) ++counts[event.colliderComponent->GetInstanceID()];
    // A copy: a listener may start another collision, which reuses the shared map.
    const std::map<int, int> perCollider = counts;
    // Three hits on collider 7 and one on collider 9 raise (3, 7), then (1, 9): the map orders by
    // id.
    for (const auto& [collider, count] : perCollider) onParticleCollision.Raise(count, collider);
}

} // namespace VantorSDK::Scripts::Helper::Components

/*
 * Feeds a rocket head with hits found along this object's own movement. OnEnable sets the start of
 * the first segment, and Update casts from there to the current position, passing hits to
 * CheckItem, which decides what is destroyed.
 */
#include "game/Scripts/Effects/RocketFix.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/Scripts/Effects/RocketTrigger.h"
#include "game/Scripts/Gameplay/Items/Item.h"

namespace Tessary::Scripts::Effects {

namespace {
engine::Vector2 Here(const engine::Component& component) {
    const engine::Vector3 position = component.transform()->position();
    return {position.x, position.y};
}
} // namespace

void RocketFix::OnEnable() {
    // Without this, the first cast after enabling would start at a stale or default point.
    lastPosition = Here(*this);
    engine::Console::Log("Rocket Fix: " + lastPosition.ToString());
}

void RocketFix::Update() {
    const engine::Vector2 here = Here(*this);
    if (RocketTrigger* trigger = rocketTrigger.Get())
        for (const auto& hit : engine::Physics2D::LinecastAll(lastPosition, here, itemLayerMask)) {
            engine::Collider2D* collider = hit.collider.Get();
            if (collider && collider->GetComponentInParent<Items::Item>()) trigger->CheckItem(collider);
            if (!rocketTrigger) break; // a destruction removed the head
        }
    // Moves on even with no head linked, so one linked later isn't given old ground.
    lastPosition = here;
}

} // namespace Tessary::Scripts::Effects

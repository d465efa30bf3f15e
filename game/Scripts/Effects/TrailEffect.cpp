#include "game/Scripts/Effects/TrailEffect.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/YieldInstruction.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Gameplay/Items/Item.h"

namespace Tessary::Scripts::Effects {

void TrailEffect::StartAnim(std::function<void(Items::Item*)> callback) { StartCoroutine(Fly(std::move(callback))); }

engine::Routine TrailEffect::Fly(std::function<void(Items::Item*)> callback) {
    if (target) engine::Tweens::Move(transform(), target->transform()->position(), kFlightSeconds);
    co_yield engine::WaitForSeconds(kFlightSeconds);
    if (callback) callback(target.Get());
    engine::Object::Destroy(gameObject());
}

} // namespace Tessary::Scripts::Effects

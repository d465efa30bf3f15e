#include "game/Scripts/GameGUI/TargetObject.h"

#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>

namespace Tessary::Scripts::GameGUI {

using Handler = rt::Delegate<engine::Sprite*, engine::Vector3, Items::Item*, std::function<void(bool)>>;

void TargetObject::OnEnable() { LevelManager::OnDestroySprite += Handler::Member<&TargetObject::OnCheck>(this); }

void TargetObject::OnDisable() { LevelManager::OnDestroySprite -= Handler::Member<&TargetObject::OnCheck>(this); }

void TargetObject::TargetBind(const LevelHandle::TargetSprite& target) {
    targetBind = target;
    count = target.count;
    UpdateTarget();
    UpdateTargetFromField();
}

void TargetObject::UpdateTarget() { done = count <= 0; }

void TargetObject::UpdateTargetFromField() {
    if (!targetBind.countFromField || !updatable) return;
    count = CountFromField(targetBind.sprites);
    UpdateTarget();
}

int TargetObject::CountFromField(const std::vector<engine::Ref<engine::Sprite>>& sprites) {
    auto* field = LevelHandle::Field::Instance();
    if (!field) return 0;
    int found = 0;
    std::vector<const Items::Item*> seen;
    for (const auto& entry : field->items) {
        const Items::Item* item = entry.Get();
        if (!item || std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
        seen.push_back(item);
        for (const engine::SpriteRenderer* renderer : item->sr)
            if (renderer && std::any_of(sprites.begin(), sprites.end(),
                                        [&](const auto& s) { return s.Get() && s.Get() == renderer->sprite(); }))
                ++found;
    }
    return found;
}

bool TargetObject::Counts(const engine::Sprite* sprite) const {
    if (!sprite) return false;
    return std::any_of(targetBind.sprites.begin(), targetBind.sprites.end(),
                       [&](const auto& s) { return s.Get() == sprite; });
}

void TargetObject::OnCheck(engine::Sprite* sprite, engine::Vector3, Items::Item*, std::function<void(bool)> action) {
    // A sprite arriving at a met target is ignored.
    if (count <= 0 || !Counts(sprite)) return;
    if (targetBind.countFromField) count = CountFromField(targetBind.sprites);
    else --count;
    UpdateTarget();
    if (auto* levelManager = LevelManager::Instance()) levelManager->CheckMovesAndTargets();
    if (action) action(false);
}

} // namespace Tessary::Scripts::GameGUI

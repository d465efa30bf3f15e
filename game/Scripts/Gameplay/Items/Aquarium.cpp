/*
 * Both kinds of hit end in DestroyObstacle, which looks up the level target that lists fishSprite,
 * reports the fish to the level and then plays the effect and animation. DestroyItemStart does not
 * call the base version, so a hit does not start the item's removal.
 */
#include "game/Scripts/Gameplay/Items/Aquarium.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Sound/SoundBase.h"

#include <algorithm>

namespace Tessary::Scripts::Items {

void Aquarium::Awake() {
    Item::Awake();
    explodable = true;
    size = {1, 1};
    score = 100;
}

void Aquarium::DestroyItemStart(bool, float, bool, std::string, bool) {
    DestroyObstacle(this);
}

void Aquarium::DestroyObstacle(Item*) {
    auto* levelManager = LevelManager::Instance();
    if (!levelManager || !fishSprite) return;
    GameGUI::TargetObject* target = nullptr;
    for (const auto& entry : levelManager->targetObjects) {
        GameGUI::TargetObject* candidate = entry.Get();
        if (!candidate) continue;
        const auto& sprites = candidate->targetBind.sprites;
        if (std::any_of(sprites.begin(), sprites.end(),
                        [this](const auto& s) { return s.Get() == fishSprite.Get(); })) {
            target = candidate;
            break;
        }
    }
    // The search stops at the first match, so once that target is done a later one with the same
    // sprite gets no fish.
    if (!target || target->IsDone()) return;
    // Reporting the fish runs level code that may destroy this aquarium, so the reference is
    // checked before any member is used again.
    engine::Ref<Aquarium> self(this);
    Sound::SoundBase::PlaySource(audioSource.Get());
    levelManager->DestroySpriteEvent(fishSprite.Get(), transform()->position(), this);
    if (!self) return;
    if (fishEffect)
        if (engine::GameObject* fish = engine::Object::Instantiate(fishEffect)) {
            fish->transform()->SetPosition(transform()->position() + engine::Vector3(0, 1, 0));
            fish->transform()->SetRotation(engine::Quaternion::identity());
        }
    if (animator) animator->SetTrigger("fish");
}

} // namespace Tessary::Scripts::Items
